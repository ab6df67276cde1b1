/*
 * Answers questions about a model file's animation by loading the file anew on each call, without
 * going through ModelCache. A load failure is logged and reaches the caller as 0 or false.
 */
#include "model_queries.h"

#include <string>

#include "engine_log.h"
#include "import_3ds.h"
#include "model_cache.h"

namespace engine {
namespace {

bool ReadModel(const char* path, Model& model) {
  // An empty path or another file type is an ordinary "no" and is not logged.
  if (!path || !path[0] || ModelFileTypeOf(path) == ModelFileType::None) return false;
  bool fileLights = false;
  std::string error;
  if (LoadModelFile(path, I3DS_STUDIO_LIGHTS | I3DS_FILE_MATERIALS, model, fileLights, error)) return true;
  EngineLog("%s cannot be read: %s", path, error.c_str());
  return false;
}

}  // namespace

int FileFrameCount(const char* path) {
  Model model;
  return ReadModel(path, model) ? static_cast<int>(model.frameCount) : 0;
}

bool FileHasAnimationType(const char* path, int type) {
  if (!path || type < 1 || type > 3 || ModelFileTypeOf(path) != ModelFileType::Scx) return false;
  Model model;
  // Type 3 tests bit 2, mask 4; the range check above keeps the shift count between 0 and 2.
  return ReadModel(path, model) && (model.animTypes & (1u << (type - 1))) != 0;
}

}  // namespace engine
