/*
 * Builds a clean material record from the scene's fields, chooses which material a part shows, and
 * converts a record to the kit's material or to a packed colour. SceneMaterial sanitises its own
 * result, but KitMaterial and PackedDiffuse use the numbers as they come, so a record from
 * elsewhere has to pass through SanitiseMaterial first.
 */
#include "materials.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine {
namespace {

constexpr size_t kMirroredBytes = offsetof(MaterialRecord, iTarget) - offsetof(MaterialRecord, fColor);
// Only the total span is compared; the order of the fields inside it has to be kept equal by hand.
static_assert(offsetof(SceneDesc, iMatReserved2) - offsetof(SceneDesc, fMatColor) == kMirroredBytes,
              "the scene's material fields mirror MaterialRecord");

// The finite test must come before the clamp, because std::clamp passes NaN through. An infinity
// takes the fallback, not the nearer limit.
float Finite(float v, float fallback, float low, float high) {
  return std::isfinite(v) ? std::clamp(v, low, high) : fallback;
}

template <size_t N>
void Terminate(char (&path)[N]) {
  path[N - 1] = '\0';
}

// Truncates rather than rounds: 0.5 becomes 127.
uint8_t Channel(float c) { return static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f); }

}  // namespace

MaterialRecord SceneMaterial(const SceneDesc& scene, int32_t part) {
  MaterialRecord m{};
  m.iSize = MaterialRecord::kSize;
  m.iVersion = kRecordVersion;
  std::memcpy(&m.fColor, &scene.fMatColor, kMirroredBytes);
  m.iTarget = part;
  SanitiseMaterial(m);
  return m;
}

MaterialSource MaterialFor(const ImageDesc& desc, uint32_t part, bool materialThumbnail, bool ownColours) {
  if (materialThumbnail) return MaterialSource::Scene;
  if (ownColours) return MaterialSource::Own;
  // The scene is tested before the second material, so it wins when both name the same part.
  if (desc.oSceneDesc.iMatTarget == static_cast<int32_t>(part)) return MaterialSource::Scene;
  if (desc.oMaterial.iTarget == static_cast<int32_t>(part)) return MaterialSource::PartMaterial;
  return MaterialSource::Own;
}

void SanitiseMaterial(MaterialRecord& m) {
  for (float& c : m.fColor) c = Finite(c, 1.0f, 0.0f, 1.0f);
  m.fSpecular = Finite(m.fSpecular, 80.0f, 0.0f, 100.0f);
  m.fGloss = Finite(m.fGloss, 30.0f, 1.0f, 100.0f);
  m.fOpacity = Finite(m.fOpacity, 100.0f, 0.0f, 100.0f);
  Terminate(m.szTexturePath);
  Terminate(m.szBumpPath);
  Terminate(m.szOpacityMapPath);
}

VQ_MATERIAL KitMaterial(const MaterialRecord& m) {
  VQ_MATERIAL k{};
  const float alpha = m.iOpacityMode == 2 ? 1.0f : m.fOpacity / 100.0f;
  for (int i = 0; i < 3; ++i) {
    k.diffuse[i] = m.fColor[i];
    k.ambient[i] = m.fColor[i];
    k.specular[i] = m.fSpecular / 100.0f;
  }
  k.diffuse[3] = k.ambient[3] = alpha;
  k.specular[3] = 1.0f;
  // A gloss of 30 gives a power of 38.4, and the top gloss of 100 gives 128.
  k.power = 1.28f * m.fGloss;
  return k;
}

uint32_t PackedDiffuse(const MaterialRecord& m) {
  const float alpha = m.iOpacityMode == 2 ? 1.0f : m.fOpacity / 100.0f;
  // Pure red at 50 percent opacity packs to 0x7FFF0000, or to 0xFFFF0000 in opacity mode 2, which
  // ignores the opacity.
  return (uint32_t{Channel(alpha)} << 24) | (uint32_t{Channel(m.fColor[0])} << 16) |
         (uint32_t{Channel(m.fColor[1])} << 8) | Channel(m.fColor[2]);
}

}  // namespace engine
