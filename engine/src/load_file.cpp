// Load mode's file side: which files are read, and models answered without a change.
#include <cstring>
#include <strings.h>

#include "engine_log.h"
#include "file_bytes.h"
#include "load_mode.h"
#include "model_cache.h"

namespace engine {
namespace {
constexpr size_t kMaxLoadBytes = 1 << 20;
}

int LoadIntoRecord(ImageDesc& desc) {
  char path[sizeof desc.oSceneDesc.szModelPath];
  std::memcpy(path, desc.oSceneDesc.szModelPath, sizeof path);
  path[sizeof path - 1] = '\0';
  if (ModelFileTypeOf(path) != ModelFileType::None) return IsUsableModel(path) ? 1 : 0;
  if (!IsRecordFile(path)) {
    EngineLog("%s is not a file the engine loads", path);
    return 0;
  }
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes, kMaxLoadBytes)) {
    EngineLog("%s cannot be read", path);
    return 0;
  }
  return LoadBytesIntoRecord(path, bytes, desc);
}

}  // namespace engine
