/*
 * Turns one RenderJob into the integers a plug-in receives through riSetParameter. Each table row
 * pairs a parameter name with a function of the job, and RendererHost::SendParameters walks the
 * rows from first to last. A value travels as a single int, so floats go through BitsFromFloat and
 * pairs of sizes or counts through PackSize.
 */
#include "render_parameters.h"

#include <algorithm>
#include <cmath>

#include "renderer_common/param_value.h"

namespace engine {
namespace {

constexpr int kImageFormat = 32;
constexpr int kTextureBlendModulate = 2;
constexpr uint32_t kBlackShadowBit = 0x80000000u;

const SceneDesc& Scene(const RenderJob& job) { return job.desc->oSceneDesc; }

// Truncates rather than rounds: 0.5 gives 127. NaN has to be caught before the cast to int, which
// is undefined for it; infinities give 0 too.
int Byte(float c) { return std::isfinite(c) ? static_cast<int>(std::clamp(c, 0.0f, 1.0f) * 255.0f) : 0; }

// The low 16 bits count across, the high 16 down, each at least 1: 0x00030000 gives 1 across and 3
// down. The unsigned cast keeps a set top bit from making the shifted count negative.
int TileCounts(int tiles) {
  const int across = std::max(1, tiles & 0xFFFF);
  const int down = std::max(1, static_cast<int>(static_cast<uint32_t>(tiles) >> 16));
  return PackSize(across, down);
}

// The top bit of iShadowMode replaces the record's colour with black. The ShadowMode row masks
// that bit away, so it takes effect here.
int ShadowColor(const RenderJob& job) {
  const SceneDesc& s = Scene(job);
  if (static_cast<uint32_t>(s.iShadowMode) & kBlackShadowBit) return 0;
  return PackColor(s.fShadowColor);
}

}  // namespace

// {1, 0.5, 0} gives 0xFF7F00.
int PackColor(const float rgb[3]) { return (Byte(rgb[0]) << 16) | (Byte(rgb[1]) << 8) | Byte(rgb[2]); }

const RenderParameter kRenderParameters[] = {
    {"ImageFormat", [](const RenderJob&) { return kImageFormat; }, false},
    {"AntiAlias", [](const RenderJob& j) { return j.antiAlias; }, false},
    {"ClipSize", [](const RenderJob& j) { return PackSize(j.contentWidth, j.contentHeight); }, false},
    {"ShadowMode", [](const RenderJob& j) { return Scene(j).iShadowMode & 0xFFFF; }, false},
    {"ShadowFlag", [](const RenderJob& j) { return Scene(j).iShadowLights & 0xF; }, false},
    {"ShadowPlaneZ", [](const RenderJob& j) { return BitsFromFloat(j.shadowPlaneZ); }, false},
    {"ShadowColor", ShadowColor, false},
    {"SoftOpacity", [](const RenderJob& j) { return BitsFromFloat(Scene(j).fShadowOpacity); }, false},
    {"SoftBlur", [](const RenderJob& j) { return BitsFromFloat(Scene(j).fShadowBlur); }, false},
    {"XOffset", [](const RenderJob& j) { return BitsFromFloat(Scene(j).fShadowOffsetX); }, false},
    {"YOffset", [](const RenderJob& j) { return BitsFromFloat(Scene(j).fShadowOffsetY); }, false},
    {"GlowMode", [](const RenderJob& j) { return Scene(j).iGlowOn; }, false},
    {"GlowColor", [](const RenderJob& j) { return PackColor(Scene(j).fGlowColor); }, false},
    {"GlowWidth", [](const RenderJob& j) { return Scene(j).iGlowSize; }, false},
    {"GLOWBlur", [](const RenderJob& j) { return BitsFromFloat(j.desc->fGlowStrength); }, false},
    {"TextureBlend", [](const RenderJob&) { return kTextureBlendModulate; }, true},
    {"BkImagePlace", [](const RenderJob& j) { return Scene(j).iBgPlacement & 0xFFFF; }, false},
    {"BkTileMXN", [](const RenderJob& j) { return TileCounts(Scene(j).iBgTiles); }, false},
    {"PreviewLarge", [](const RenderJob& j) { return (Scene(j).iBgPlacement & BG_PREVIEW_FITTED) ? 1 : 0; }, false},
    {"Show3DAxis", [](const RenderJob&) { return 0; }, false},
};
const int kRenderParameterCount = static_cast<int>(sizeof kRenderParameters / sizeof kRenderParameters[0]);

}  // namespace engine
