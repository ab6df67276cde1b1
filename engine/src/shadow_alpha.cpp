/*
 * Works out how shadows show up in an image's colour and alpha. ShadowBgr gives the full-strength
 * shadow colour and ShowsShadowOnly tests one pixel against the blended layer. ApplyShadowAlpha
 * compares layer and background to recover each uncovered pixel's shadow strength and stores it as
 * alpha.
 */
#include "shadow_alpha.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "compose.h"

namespace engine {
namespace {

constexpr uint32_t kBlackShadowBit = 0x80000000u;
// Below this distance between shadow colour and background the layer cannot tell how
// strong the shadow is: shadow pixels count as whole.
constexpr int kMinimumContrast = 8;
// The plug-ins truncate each blended channel.
constexpr int kBlendTolerance = 2;

// Truncates, so 0.5 becomes 127; a value that is not finite becomes 0.
uint8_t Byte(float c) { return std::isfinite(c) ? static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f) : 0; }

double Opacity(const SceneDesc& scene) {
  return std::isfinite(scene.fShadowOpacity) ? std::clamp(double(scene.fShadowOpacity), 0.0, 1.0) : 1.0;
}

}  // namespace

void ShadowBgr(const SceneDesc& scene, uint8_t bgr[3]) {
  const bool black = static_cast<uint32_t>(scene.iShadowMode) & kBlackShadowBit;
  // The record holds red first, so the index runs backwards.
  for (int c = 0; c < 3; ++c) bgr[c] = black ? 0 : Byte(scene.fShadowColor[2 - c]);
}

bool ShowsShadowOnly(const SceneDesc& scene, const uint8_t* color, const uint8_t* layer, const uint8_t* background) {
  const double opacity = Opacity(scene);
  for (int c = 0; c < 3; ++c) {
    // Background 200, layer 100 and opacity 0.5 give 150, so 148 to 152 pass.
    const double blended = background[c] + opacity * (layer[c] - background[c]);
    if (std::abs(color[c] - blended) > kBlendTolerance) return false;
  }
  return true;
}

void ApplyShadowAlpha(const SceneDesc& scene, const std::vector<uint8_t>& layer, const std::vector<uint8_t>& background,
                      const std::vector<uint8_t>& mask, const std::vector<uint8_t>& covered, std::vector<uint8_t>& content) {
  uint8_t shadow[3];
  ShadowBgr(scene, shadow);
  const double opacity = Opacity(scene);
  const size_t count = covered.size();
  for (size_t i = 0; i < count; ++i) {
    // Covered pixels keep the alpha they have.
    if (covered[i]) continue;
    const uint8_t* l = &layer[i * 4];
    const uint8_t* b = &background[i * 4];
    // The channel where shadow and background differ most measures the strength best.
    int channel = 0;
    for (int c = 1; c < 3; ++c) {
      if (std::abs(shadow[c] - b[c]) > std::abs(shadow[channel] - b[channel])) channel = c;
    }
    const int range = shadow[channel] - b[channel];
    double strength = 0;
    // Shadow 0, background 200 and layer 50 give -150 / -200 = 0.75; at opacity 0.5 the alpha is
    // 96. The signs cancel, so a shadow lighter than its background works too.
    if (std::abs(range) >= kMinimumContrast) strength = std::clamp(double(l[channel] - b[channel]) / range, 0.0, 1.0);
    else if (mask[i] & MASK_SHADOW) strength = 1;
    int alpha = static_cast<int>(std::lround(strength * opacity * 255));
    // A masked shadow pixel keeps at least 1, even at opacity zero.
    if (mask[i] & MASK_SHADOW) alpha = std::max(alpha, 1);
    if (alpha > 0) content[i * 4 + 3] = static_cast<uint8_t>(alpha);
  }
}

}  // namespace engine
