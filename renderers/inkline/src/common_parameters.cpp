#include <cstring>

#include "inkline_params.h"
#include "parameter_file.h"
#include "parameters.h"
#include "platform/ptr32.h"
#include "renderer_common/param_value.h"
#include "renderer_lifecycle.h"

namespace {

// Kit texture-blend state values (modulate, replace).
constexpr int kTextureBlendModulate = 515;
constexpr int kTextureBlendReplace = 514;
constexpr float kBlurStep = 0.06666667f;

int StoreInt(int& field, int value) {
  field = value;
  return 1;
}

int ShadowOffsetPixels(int value) { return TruncToInt((static_cast<double>(FloatFromBits(value)) - 0.5) * 50 + 0.001); }
int ShadowOffsetValue(int pixels) { return BitsFromFloat(static_cast<float>(pixels) * 0.02f + 0.5f); }
int BlurSteps(int value) { return TruncToInt(static_cast<double>(FloatFromBits(value)) * 15 + 0.001); }
int BlurValue(int steps) { return BitsFromFloat(static_cast<float>(steps) * kBlurStep); }

int SetImageSize(int, int value) { return RestartKit(SizeWidth(value), SizeHeight(value)); }
int GetImageSize() { return PackSize(g_renderer.width, g_renderer.height); }

int SetClipSize(int style, int value) {
  g_renderer.clipWidth = SizeWidth(value);
  g_renderer.clipHeight = SizeHeight(value);
  return SetStyleParameter(style, "ClipSize", value);
}
int GetClipSize() { return PackSize(g_renderer.clipWidth, g_renderer.clipHeight); }

int SetAntiAlias(int, int value) {
  g_params.antiAlias = value;
  SuperSampleFactor = SuperSampleFactorFor(value);
  return 1;
}

int SetTextureBlend(int, int value) {
  g_params.textureBlend = value == 2 ? kTextureBlendModulate : value == 1 ? kTextureBlendReplace : 0;
  return 1;
}

int SetShadowColor(int, int value) {
  float rgb[3];
  ColorFromValue(value, rgb);
  g_params.shadowColor[0] = rgb[2];
  g_params.shadowColor[1] = rgb[1];
  g_params.shadowColor[2] = rgb[0];
  return 1;
}
int GetShadowColor() {
  const float rgb[3] = {g_params.shadowColor[2], g_params.shadowColor[1], g_params.shadowColor[0]};
  return ColorToValue(rgb);
}

// The value is a Ptr32 handle of 8 ints, or 0.
int SetAxisCoordinates(int, int value) {
  const auto handle = static_cast<uint32_t>(value);
  if (handle && Ptr32Size(handle) >= sizeof AxisCoordinates)
    std::memcpy(AxisCoordinates, Ptr32Get(handle), sizeof AxisCoordinates);
  return 1;
}

struct CommonParameter {
  const char* name;
  int (*set)(int style, int value);
  int (*get)();  // nullptr: not a getter name
};

// In the order the setter tests the names.
const CommonParameter kCommonParameters[] = {
    {"ImageSize", SetImageSize, GetImageSize},
    {"ClipSize", SetClipSize, GetClipSize},
    {"ImageFormat", [](int, int v) { return StoreInt(g_renderer.imageFormat, v); }, [] { return g_renderer.imageFormat; }},
    {"Style", [](int, int v) { return StoreInt(g_params.style, v); }, [] { return g_params.style; }},
    {"ShadowMode", [](int, int v) { return StoreInt(g_params.shadowMode, v); }, [] { return g_params.shadowMode; }},
    {"Reset", [](int style, int) { return ResetStyle(style); }, nullptr},
    {"AntiAlias", SetAntiAlias, [] { return g_params.antiAlias; }},
    {"GlowMode", [](int, int v) { return StoreInt(g_params.glowMode, v); }, [] { return g_params.glowMode; }},
    {"GlowColor", [](int, int v) { ColorFromValue(v, g_params.glowColor); return 1; },
     [] { return ColorToValue(g_params.glowColor); }},
    {"GlowWidth", [](int, int v) { return StoreInt(g_params.glowWidth, v); }, [] { return g_params.glowWidth; }},
    {"SoftOpacity", [](int, int v) { g_params.softTransparency = 1.0f - FloatFromBits(v); return 1; },
     [] { return BitsFromFloat(1.0f - g_params.softTransparency); }},
    {"XOffset", [](int, int v) { return StoreInt(g_params.shadowOffsetX, ShadowOffsetPixels(v)); },
     [] { return ShadowOffsetValue(g_params.shadowOffsetX); }},
    {"YOffset", [](int, int v) { return StoreInt(g_params.shadowOffsetY, ShadowOffsetPixels(v)); },
     [] { return ShadowOffsetValue(g_params.shadowOffsetY); }},
    {"SoftBlur", [](int, int v) { return StoreInt(g_params.softBlur, BlurSteps(v)); }, [] { return BlurValue(g_params.softBlur); }},
    {"GLOWBlur", [](int, int v) { return StoreInt(g_params.glowBlur, BlurSteps(v)); }, [] { return BlurValue(g_params.glowBlur); }},
    {"TextureBlend", SetTextureBlend, [] { return g_params.textureBlend; }},
    {"ShadowPlaneZ", [](int, int v) { g_params.shadowPlaneZ = FloatFromBits(v); return 1; },
     [] { return BitsFromFloat(g_params.shadowPlaneZ); }},
    {"Show3DAxis", [](int, int v) { return StoreInt(g_renderer.show3DAxis, v); }, [] { return g_renderer.show3DAxis; }},
    {"BkImagePlace", [](int, int v) { return StoreInt(g_params.bkImagePlace, v); }, [] { return g_params.bkImagePlace; }},
    {"BkTileMXN", [](int, int v) { return StoreInt(g_params.bkTileMxN, v); }, [] { return g_params.bkTileMxN; }},
    {"ShadowFlag", [](int, int v) { return StoreInt(g_params.shadowFlag, v); }, [] { return g_params.shadowFlag; }},
    {"GetAxisCoord", SetAxisCoordinates, [] { return static_cast<int>(AxisCoordinatesHandle()); }},
    {"ShadowColor", SetShadowColor, GetShadowColor},
    {"PreviewLarge", [](int, int v) { return StoreInt(g_renderer.previewLarge, v); }, nullptr},
};

const CommonParameter* FindCommonParameter(const char* name) {
  for (const CommonParameter& parameter : kCommonParameters) {
    if (std::strcmp(parameter.name, name) == 0) return &parameter;
  }
  return nullptr;
}

bool StyleInRange(int style) { return style >= 0 && style < kInklineStyleCount; }

}  // namespace

int SetParameter(int style, const char* name, int value) {
  if (!StyleInRange(style) || !name) return 0;
  if (const CommonParameter* parameter = FindCommonParameter(name)) return parameter->set(style, value);
  return SetStyleParameter(style, name, value);
}

int GetParameter(int style, const char* name) {
  if (!StyleInRange(style) || !name) return 0;
  const CommonParameter* parameter = FindCommonParameter(name);
  if (parameter && parameter->get) return parameter->get();
  return GetStyleParameter(style, name);
}

void StoreClipSize(int style, int width, int height) {
  SetStyleParameter(style, "ClipSize", PackSize(width, height));
  // Kept whole: an enlarged clip may not fit the packed 16 bits.
  g_renderer.clipWidth = width;
  g_renderer.clipHeight = height;
}

int ResetStyle(int style) {
  g_params.style = style;
  for (const PX_PARAMETERDESC& record : g_tables.commonParameters) {
    // A "Reset" record would reset again without end.
    if (std::strcmp(record.name, "Reset") == 0) continue;
    SetParameter(style, record.name, record.defaultValue);
  }
  const int count = g_tables.styles[style].parameterCount;
  for (int i = 0; i < count; ++i) {
    const PX_PARAMETERDESC& record = g_tables.parameters[style][i];
    SetParameter(style, record.name, record.defaultValue);
  }
  return 1;
}
