/*
 * Checks and repairs an image record before use. The Check functions reject what cannot be
 * repaired: a wrong size or version, an impossible canvas, a buffer too small. SanitiseRecord
 * rejects nothing; it walks tables of field offsets and corrects strings and floats in place, so
 * covering another field of these kinds takes only a table row.
 */
#include "record_checks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "materials.h"

namespace engine {
namespace {

// The default replaces only a value that is not finite; a finite one is clamped. A field of view
// of 500 becomes 179, while NaN becomes 40.
struct FloatDefault {
  size_t offset;
  float value;
  float low, high;
};

#define FIELD(member) offsetof(ImageDesc, member)
// Wide enough to leave ordinary values alone, so angles with these limits are not wrapped to one
// turn.
constexpr float kHuge = 3.0e38f;
const FloatDefault kFloatDefaults[] = {
    {FIELD(oSceneDesc.fCamDistance), 2.4f, 0.01f, 1.0e6f},
    {FIELD(oSceneDesc.fCamAzimuth), 295.0f, -kHuge, kHuge},
    {FIELD(oSceneDesc.fCamElevation), 20.0f, -kHuge, kHuge},
    {FIELD(oSceneDesc.fCamPanX), 0.0f, -1.0e6f, 1.0e6f},
    {FIELD(oSceneDesc.fCamPanY), 0.0f, -1.0e6f, 1.0e6f},
    {FIELD(oSceneDesc.fCamRoll), 0.0f, -kHuge, kHuge},
    {FIELD(oSceneDesc.fFieldOfView), 40.0f, 1.0f, 179.0f},
    {FIELD(oSceneDesc.fShadowBlur), 0.27f, -kHuge, kHuge},
    {FIELD(oSceneDesc.fShadowOpacity), 0.4f, 0.0f, 1.0f},
    {FIELD(oSceneDesc.fShadowOffsetX), 0.54f, -kHuge, kHuge},
    {FIELD(oSceneDesc.fShadowOffsetY), 0.56f, -kHuge, kHuge},
    {FIELD(oAnmDesc.fStartFactor), 1.0f, 0.01f, 1.0f},
    {FIELD(oTextMesh.scaleX), 1.0f, -kHuge, kHuge},
    {FIELD(oTextMesh.scaleY), 1.0f, -kHuge, kHuge},
    {FIELD(oTextMesh.scaleZ), 1.0f, -kHuge, kHuge},
    {FIELD(fGlowStrength), 0.27f, 0.0f, 4.0f},
};

// `count` floats from `offset`; a non-finite one takes `fallback`.
struct FloatRun {
  size_t offset;
  int count;
  float fallback;
};
const FloatRun kColorFields[] = {
    {FIELD(oSceneDesc.fMatColor), 3, 1.0f},    {FIELD(oSceneDesc.fBgColor), 3, 0.0f},
    {FIELD(oSceneDesc.fLightColor), 12, 1.0f}, {FIELD(oSceneDesc.fShadowColor), 3, 0.0f},
    {FIELD(oSceneDesc.fGlowColor), 3, 0.0f},
};

// Unlike the colours, these have no limits: finite values pass unchanged.
const FloatRun kFloatArrays[] = {
    {FIELD(oSceneDesc.fLightParam), 4, 0.0f},  {FIELD(oSceneDesc.fLightAngle1), 4, 0.0f},
    {FIELD(oSceneDesc.fLightAngle2), 4, 45.0f}, {FIELD(oAnmDesc.fPosition), 3, 0.0f},
    {FIELD(oAnmDesc.fRotation), 3, 0.0f},      {FIELD(oAnmDesc.fScale), 3, 1.0f},
};

struct PathField {
  size_t offset;
  size_t size;
};
// Each size must equal the declared length of its array, because the terminator is written at
// offset + size - 1.
const PathField kPathFields[] = {
    {FIELD(oSceneDesc.szModelPath), 128},      {FIELD(oSceneDesc.szImagePath), 128},
    {FIELD(oSceneDesc.szMaskPath), 128},       {FIELD(oSceneDesc.szTexturePath), 128},
    {FIELD(oSceneDesc.szBumpPath), 128},       {FIELD(oSceneDesc.szOpacityMapPath), 128},
    {FIELD(oSceneDesc.szBgImagePath), 128},    {FIELD(oAnmDesc.szAnimPath), 256},
    {FIELD(oTextMesh.text), 128},              {FIELD(oTextMesh.faceName), 128},
    {FIELD(oTextMesh.modelPath), 128},         {FIELD(oOutputDesc.szOutputPath), 128},
    {FIELD(oOutputDesc.szTransImagePath), 128},
};
#undef FIELD

float* FloatAt(ImageDesc& desc, size_t offset) { return reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(&desc) + offset); }

}  // namespace

// On failure `reason` points to a string literal, which the caller must not free; on success it is
// left untouched.
bool CheckCanvas(const SceneDesc& s, const char*& reason) {
  if (s.iWidth < 1 || s.iHeight < 1 || s.iWidth > kMaxCanvasSide || s.iHeight > kMaxCanvasSide) {
    reason = "canvas sides outside 1..800";
    return false;
  }
  // The offsets are subtracted from the sides, not added to the content size, so a huge value
  // cannot overflow. On a canvas 800 wide with offset 100, a width of 700 passes and 701 fails.
  if (s.iRenderWidth < 1 || s.iRenderHeight < 1 || s.iOffsetX < 0 || s.iOffsetY < 0 ||
      s.iRenderWidth > s.iWidth - s.iOffsetX || s.iRenderHeight > s.iHeight - s.iOffsetY) {
    reason = "content rectangle outside the canvas";
    return false;
  }
  return true;
}

bool CheckRecordShape(const ImageDesc& desc, const char*& reason) {
  if (desc.iSize != ImageDesc::kSize || desc.iVersion != kRecordVersion) {
    reason = "record size or version";
    return false;
  }
  return true;
}

// Call after CheckCanvas: a negative side would turn into a huge size_t. A larger buffer is
// accepted; 800 x 800 needs 2,560,000 bytes.
bool CheckBuffer(uint32_t handle, const SceneDesc& s) {
  const size_t need = static_cast<size_t>(s.iWidth) * static_cast<size_t>(s.iHeight) * 4;
  return Ptr32Get(handle) != nullptr && Ptr32Size(handle) >= need;
}

void SanitiseRecord(ImageDesc& desc) {
  // Ending every string at its last byte keeps later reads inside the array; a 128-byte field
  // holds at most 127 characters.
  for (const PathField& path : kPathFields) reinterpret_cast<char*>(&desc)[path.offset + path.size - 1] = '\0';
  for (const FloatDefault& f : kFloatDefaults) {
    float* v = FloatAt(desc, f.offset);
    *v = std::isfinite(*v) ? std::clamp(*v, f.low, f.high) : f.value;
  }
  for (const FloatRun& c : kColorFields) {
    float* v = FloatAt(desc, c.offset);
    // A colour of 3.0 becomes 1.0, while NaN takes the fallback of its row.
    for (int i = 0; i < c.count; ++i) v[i] = std::isfinite(v[i]) ? std::clamp(v[i], 0.0f, 1.0f) : c.fallback;
  }
  for (const FloatRun& a : kFloatArrays) {
    float* v = FloatAt(desc, a.offset);
    for (int i = 0; i < a.count; ++i) v[i] = std::isfinite(v[i]) ? v[i] : a.fallback;
  }
  SanitiseMaterial(desc.oMaterial);
}

}  // namespace engine
