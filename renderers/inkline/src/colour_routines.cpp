#include "colour_routines.h"

#include <algorithm>

namespace {

float HueValue(float p, float q, float hue) {
  if (hue < 0.0f) hue += 360.0f;
  else if (hue > 360.0f) hue -= 360.0f;
  constexpr float kSixtieth = 0.016666668f;
  if (hue < 60.0f) return p + (q - p) * hue * kSixtieth;
  if (hue < 180.0f) return q;
  if (hue < 240.0f) return p + (q - p) * (240.0f - hue) * kSixtieth;
  return p;
}

uint32_t BlendChannel(uint8_t pixel, uint8_t mark, float w) {
  return static_cast<uint32_t>(static_cast<int>(pixel * (1.0f - w) + mark * w)) & 0xFF;
}

}  // namespace

float ByteToUnit(uint32_t byte) { return static_cast<float>(byte & 0xFF) * 0.003921568859368563f; }

void RgbToHls(float r, float g, float b, float* hue, float* lightness, float* saturation) {
  const float max = std::max(r, std::max(g, b)), min = std::min(r, std::min(g, b));
  const float l = (max + min) * 0.5f;
  *lightness = l;
  if (max == min) {
    *saturation = 0.0f;
    *hue = 0.0f;
    return;
  }
  const float delta = max - min;
  *saturation = l <= 0.5f ? delta / (max + min) : delta / (2.0f - max - min);
  const float rc = (max - r) / delta, gc = (max - g) / delta, bc = (max - b) / delta;
  float h;
  if (r == max) h = bc - gc;
  else if (g == max) h = 2.0f + rc - bc;
  else h = 4.0f + gc - rc;
  h *= 60.0f;
  if (h < 0.0f) h += 360.0f;
  *hue = h;
}

void HlsToRgb(float hue, float l, float s, float* red, float* green, float* blue) {
  l = std::clamp(l, 0.0f, 1.0f);
  s = std::clamp(s, 0.0f, 1.0f);
  if (s == 0.0f) {
    *red = *green = *blue = l;
    return;
  }
  const float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
  const float m1 = 2.0f * l - m2;
  *red = HueValue(m1, m2, hue + 120.0f);
  *green = HueValue(m1, m2, hue);
  *blue = HueValue(m1, m2, hue - 120.0f);
}

uint32_t BlendColor(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t mr, uint8_t mg, uint8_t mb, float w) {
  return 0xFF000000u | BlendChannel(pr, mr, w) << 16 | BlendChannel(pg, mg, w) << 8 | BlendChannel(pb, mb, w);
}
