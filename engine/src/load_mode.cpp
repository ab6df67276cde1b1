/*
 * Picks a loader by the path's extension and copies the accepted contents of a project, material
 * or light file into the image record. Material and light files are fixed-size structs whose size
 * and leading words are checked before a byte of the record is written; projects go through
 * LoadProjectImage with a check callback. One table, kLoadKinds, serves both the dispatch and
 * IsRecordFile, so a path that IsRecordFile accepts also finds its loader.
 */
#include "load_mode.h"

#include <cstring>
#include <strings.h>
#include <vector>

#include "engine_log.h"
#include "record_checks.h"
#include "records/project_check.h"
#include "records/project_image.h"

namespace engine {
namespace {

// The span runs from fColor up to, but not including, iTarget. The copy in LoadMaterial needs the
// scene's fields from fMatColor on to keep the same order and sizes.
constexpr size_t kMaterialFields = offsetof(MaterialRecord, iTarget) - offsetof(MaterialRecord, fColor);

bool EndsWith(const char* path, const char* extension) {
  const size_t n = std::strlen(path), e = std::strlen(extension);
  // The length test comes first, so path + n - e cannot point before the start of a short path.
  return n >= e && strcasecmp(path + n - e, extension) == 0;
}

// Gives 0 when fewer than four bytes remain at the offset, so a short file fails the comparisons
// with sizes and versions.
int32_t Word(const std::vector<uint8_t>& bytes, size_t offset) {
  int32_t value = 0;
  if (bytes.size() >= offset + 4) std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

int LoadProject(const std::vector<uint8_t>& bytes, ImageDesc& desc) {
  const bool loaded = LoadProjectImage(bytes.data(), bytes.size(), desc, [](const ImageDesc& record) {
    // A null reason means the record passed; otherwise the text says why it was refused.
    const char* reason = CheckProjectRecord(record);
    if (!reason) return true;
    EngineLog("project refused: %s", reason);
    return false;
  });
  if (!loaded) EngineLog("project refused: not a project image of this version");
  return loaded ? 1 : 0;
}

int LoadMaterial(const std::vector<uint8_t>& bytes, ImageDesc& desc) {
  if (bytes.size() != MaterialRecord::kSize || Word(bytes, 0) != MaterialRecord::kSize) return 0;
  MaterialRecord material;
  std::memcpy(&material, bytes.data(), sizeof material);
  // The material's fields into the scene; the part it applies to stays the scene's.
  std::memcpy(&desc.oSceneDesc.fMatColor, &material.fColor, kMaterialFields);
  return 1;
}

int LoadLights(const std::vector<uint8_t>& bytes, ImageDesc& desc) {
  if (bytes.size() != LightRecord::kSize || Word(bytes, 0) != LightRecord::kSize || Word(bytes, 4) != kRecordVersion)
    return 0;
  LightRecord lights;
  std::memcpy(&lights, bytes.data(), sizeof lights);
  SceneDesc& s = desc.oSceneDesc;
  // Only the flags, colours, parameters and two angles are taken over; the scene's other fields
  // keep their values.
  s.iLightFlags = lights.iLightFlags;
  std::memcpy(s.fLightColor, lights.fLightColor, sizeof s.fLightColor);
  std::memcpy(s.fLightParam, lights.fLightParam, sizeof s.fLightParam);
  std::memcpy(s.fLightAngle1, lights.fLightAngle1, sizeof s.fLightAngle1);
  std::memcpy(s.fLightAngle2, lights.fLightAngle2, sizeof s.fLightAngle2);
  return 1;
}

struct LoadKind {
  const char* extension;
  int (*load)(const std::vector<uint8_t>& bytes, ImageDesc& desc);
};
constexpr LoadKind kLoadKinds[] = {{".vpj", LoadProject}, {".mtl", LoadMaterial}, {".lit", LoadLights}};

}  // namespace

int LoadBytesIntoRecord(const char* path, const std::vector<uint8_t>& bytes, ImageDesc& desc) {
  for (const LoadKind& kind : kLoadKinds) {
    if (EndsWith(path, kind.extension)) return kind.load(bytes, desc);
  }
  EngineLog("%s is not a file the engine loads", path);
  return 0;
}

bool IsRecordFile(const char* path) {
  for (const LoadKind& kind : kLoadKinds) {
    if (EndsWith(path, kind.extension)) return true;
  }
  return false;
}

}  // namespace engine
