#include "animation_cache.h"

#include "engine_log.h"
#include "file_bytes.h"
#include "import_3ds.h"
#include "model_cache.h"

namespace engine {

std::shared_ptr<const Model> AnimationCache::Get(const char* path) {
  if (!path || !path[0]) return nullptr;
  const std::string key = ModelKey(path);
  const uint64_t stamp = FileStamp(path);
  if (key == key_ && stamp == stamp_) return model_;
  key_ = key;
  stamp_ = stamp;
  model_.reset();
  auto model = std::make_shared<Model>();
  bool fileLights = false;
  std::string error;
  if (!stamp) error = "the file does not exist";
  else if (LoadModelFile(path, I3DS_STUDIO_LIGHTS | I3DS_FILE_MATERIALS, *model, fileLights, error)) model_ = model;
  if (!model_) EngineLog("animation %s cannot be read: %s", path, error.c_str());
  return model_;
}

void AnimationCache::Clear() {
  key_.clear();
  stamp_ = 0;
  model_.reset();
}

}  // namespace engine
