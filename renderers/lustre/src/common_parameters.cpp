/*
 * Routes named parameters to the renderer's shared state, and names it does not know to the
 * style's own parameters. Two tables pair each common name with a small function that converts
 * between the caller's int and the stored field. Sizes are exchanged in output pixels but stored
 * multiplied by SuperSampleFactor, so a change of size or anti-aliasing also reallocates frames
 * and restarts the kit.
 */
#include "common_parameters.h"

#include <cstring>

#include "lustre_frames.h"
#include "lustre_state.h"
#include "parameter_file.h"
#include "platform/ptr32.h"
#include "renderer.h"
#include "renderer_common/param_value.h"
#include "style_slots.h"
#include "vq/vq.h"

namespace {

// About 1/15, undoing the factor of 15 that the blur setters apply.
constexpr float kBlurStep = 0.0666667f;

// Stores the value and reports success, so that a table entry fits in one expression.
int Keep(int& field, int value) {
  field = value;
  return 1;
}

// Frames and kit at (width, height) output pixels times the factor.
int Resize(int width, int height) {
  const int f = SuperSampleFactor;
  const bool framesOk = AllocFrames(width * f, height * f);
  // The kit is restarted even when the frames could not be allocated; success needs both steps.
  vqCloseRenderer();
  const int started = StartKit();
  if (!framesOk) vqDebugPrintf("LUSTRE: no memory for frames of %d x %d", width * f, height * f);
  return framesOk && started;
}

int SetImageSize(int, int value) { return Resize(SizeWidth(value), SizeHeight(value)); }
int GetImageSize() {
  const int f = SuperSampleFactor;
  return PackSize(g_lustre.imageWidth / f, g_lustre.imageHeight / f);
}

// The shared fields take the scaled size, while the style's own parameter receives the packed
// value unscaled.
int SetClipSize(int style, int value) {
  g_lustre.clipWidth = SizeWidth(value) * SuperSampleFactor;
  g_lustre.clipHeight = SizeHeight(value) * SuperSampleFactor;
  return SetStyleParameter(style, "ClipSize", value);
}
int GetClipSize() {
  const int f = SuperSampleFactor;
  return PackSize(g_lustre.clipWidth / f, g_lustre.clipHeight / f);
}

int SetAntiAlias(int, int value) {
  // The raw value is kept even when it maps to the same factor, in which case the frames stay as
  // they are.
  g_lustre.antiAlias = value;
  const int factor = SuperSampleFactorFor(value);
  const int f = SuperSampleFactor;
  if (factor == f) return 1;
  // The output size must be worked out with the old factor before SuperSampleFactor changes, and
  // Resize then multiplies by the new one. Going from factor 1 to 2, an 800 wide image stays 800
  // in output terms and gets frames of 1600.
  const int width = g_lustre.imageWidth / f, height = g_lustre.imageHeight / f;
  // Dividing first recovers the output clip size: 1600 at factor 2 becomes 800, then 800 times the
  // new factor.
  g_lustre.clipWidth = g_lustre.clipWidth / f * factor;
  g_lustre.clipHeight = g_lustre.clipHeight / f * factor;
  SuperSampleFactor = factor;
  // Before an image size is set there is nothing to allocate; the new factor takes effect when
  // ImageSize arrives.
  if (width <= 0 || height <= 0) {
    g_lustre.imageWidth = g_lustre.imageHeight = 0;
    return 1;
  }
  return Resize(width, height);
}

// The int carries the bit pattern of a float, not a number to convert.
int SetFloat(float& field, int value, float scale) {
  field = FloatFromBits(value) * scale;
  return 1;
}

// Maps 0 to 1 onto about -25 to 25 with 0.5 near the centre: 1.0 is stored as 25.001 and 0.5 as
// 0.001.
int SetOffset(float& field, int value) {
  field = (FloatFromBits(value) - 0.5f) * 50.0f + 0.001f;
  return 1;
}
// Inverts the scale but not the added 0.001, so 0.5 reads back as about 0.50002.
int GetOffset(float field) { return BitsFromFloat(field * 0.02f + 0.5f); }

// The value is a Ptr32 handle of 8 ints, or 0.
int SetAxisCoordinates(int, int value) {
  const auto handle = static_cast<uint32_t>(value);
  // A zero handle or a block smaller than the array is skipped, and the call still returns 1.
  if (handle && Ptr32Size(handle) >= sizeof AxisCoordinates)
    std::memcpy(AxisCoordinates, Ptr32Get(handle), sizeof AxisCoordinates);
  return 1;
}

// The lambdas in the table capture nothing, which lets them convert to plain function pointers.
// Entries receive the style because ClipSize passes it on.
struct CommonSetter {
  const char* name;
  int (*set)(int style, int value);
};
struct CommonGetter {
  const char* name;
  int (*get)();
};

LustreState& S() { return g_lustre; }

// In the order riSetParameter tests the names.
const CommonSetter kSetters[] = {
    {"ImageSize", SetImageSize},
    {"ClipSize", SetClipSize},
    {"ImageFormat", [](int, int v) { return Keep(S().imageFormat, v); }},
    {"Style", [](int, int v) { return Keep(S().style, v); }},
    {"ShadowMode", [](int, int v) { return Keep(S().shadowMode, v); }},
    {"SoftOpacity", [](int, int v) { S().softTransparency = 1.0f - FloatFromBits(v); return 1; }},
    {"SoftBlur", [](int, int v) { return SetFloat(S().softBlur, v, 15.0f); }},
    {"GLOWBlur", [](int, int v) { return SetFloat(S().glowBlur, v, 15.0f); }},
    {"XOffset", [](int, int v) { return SetOffset(S().xOffset, v); }},
    {"YOffset", [](int, int v) { return SetOffset(S().yOffset, v); }},
    {"ShadowPlaneZ", [](int, int v) { return SetFloat(S().shadowPlaneZ, v, 1.0f); }},
    {"AntiAlias", SetAntiAlias},
    {"GlowMode", [](int, int v) { return Keep(S().glowMode, v); }},
    {"GlowColor", [](int, int v) { return Keep(S().glowColor, v); }},
    {"GlowWidth", [](int, int v) { return Keep(S().glowWidth, v); }},
    {"Reset", [](int, int) { return 1; }},
    {"BkImagePlace", [](int, int v) { return Keep(S().bkImagePlace, v); }},
    {"BkTileMXN", [](int, int v) { return Keep(S().bkTileMxN, v); }},
    {"ShadowFlag", [](int, int v) { return Keep(S().shadowFlag, v); }},
    {"Show3DAxis", [](int, int v) { return Keep(S().show3DAxis, v); }},
    {"GetAxisCoord", SetAxisCoordinates},
    {"ShadowColor", [](int, int v) { return Keep(S().shadowColor, v); }},
    {"PreviewLarge", [](int, int v) { return Keep(S().previewLarge, v); }},
};

// In the order riGetParameter tests the names.
const CommonGetter kGetters[] = {
    {"ImageSize", GetImageSize},
    {"ClipSize", GetClipSize},
    {"ImageFormat", [] { return S().imageFormat; }},
    {"Style", [] { return S().style; }},
    {"ShadowMode", [] { return S().shadowMode; }},
    {"SoftOpacity", [] { return BitsFromFloat(1.0f - S().softTransparency); }},
    {"SoftBlur", [] { return BitsFromFloat(S().softBlur * kBlurStep); }},
    {"GLOWBlur", [] { return BitsFromFloat(S().glowBlur * kBlurStep); }},
    {"XOffset", [] { return GetOffset(S().xOffset); }},
    {"YOffset", [] { return GetOffset(S().yOffset); }},
    {"ShadowPlaneZ", [] { return BitsFromFloat(S().shadowPlaneZ); }},
    {"AntiAlias", [] { return S().antiAlias; }},
    {"GlowMode", [] { return S().glowMode; }},
    {"GlowColor", [] { return S().glowColor; }},
    {"GlowWidth", [] { return S().glowWidth; }},
    {"ShadowFlag", [] { return S().shadowFlag; }},
    {"BkImagePlace", [] { return S().bkImagePlace; }},
    {"Show3DAxis", [] { return S().show3DAxis; }},
    {"GetAxisCoord", [] { return static_cast<int>(AxisCoordinatesHandle()); }},
    {"BkTileMXN", [] { return S().bkTileMxN; }},
    {"ShadowColor", [] { return S().shadowColor; }},
};

// The check covers common names too, although most of them ignore the style.
bool StyleInRange(int style) { return style >= 0 && style < kLustreStyleCount; }

}  // namespace

// Names match exactly, including case. A common name hides a style parameter of the same name;
// ClipSize alone is forwarded to the style as well.
int SetParameter(int style, const char* name, int value) {
  if (!StyleInRange(style) || !name) return 0;
  for (const CommonSetter& entry : kSetters)
    if (std::strcmp(entry.name, name) == 0) return entry.set(style, value);
  return SetStyleParameter(style, name, value);
}

// Reset and PreviewLarge can be set but have no getter entry, so asking for them falls through to
// the style's parameters.
int GetParameter(int style, const char* name) {
  if (!StyleInRange(style) || !name) return 0;
  for (const CommonGetter& entry : kGetters)
    if (std::strcmp(entry.name, name) == 0) return entry.get();
  return GetStyleParameter(style, name);
}
