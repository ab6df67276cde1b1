#include "compose.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "renderer_common/param_value.h"
#include "shadow_alpha.h"

namespace engine {
namespace {

constexpr uint8_t kCoveredBits = MASK_OBJECT | MASK_MARK | MASK_STROKE;
constexpr int kBackgroundTolerance = 2;

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

void RgbToHsl(double r, double g, double b, double& h, double& s, double& l) {
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  l = (mx + mn) / 2;
  if (mx - mn < 1e-12) {
    h = s = 0;
    return;
  }
  const double d = mx - mn;
  s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
  if (mx == r) h = (g - b) / d + (g < b ? 6 : 0);
  else if (mx == g) h = (b - r) / d + 2;
  else h = (r - g) / d + 4;
  h *= 60;
}

double HueChannel(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

void HslToRgb(double h, double s, double l, double& r, double& g, double& b) {
  if (s <= 0) {
    r = g = b = l;
    return;
  }
  const double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q, hk = h / 360;
  r = HueChannel(p, q, hk + 1.0 / 3);
  g = HueChannel(p, q, hk);
  b = HueChannel(p, q, hk - 1.0 / 3);
}

bool DiffersFromBackground(const uint8_t* color, const uint8_t* background) {
  for (int c = 0; c < 3; ++c) {
    if (std::abs(int(color[c]) - int(background[c])) > kBackgroundTolerance) return true;
  }
  return false;
}

// Share of glow-band pixels in the (2b+1)^2 window round each pixel, by a summed-area table.
std::vector<float> GlowShare(const std::vector<uint8_t>& mask, int w, int h, int b) {
  std::vector<uint32_t> sat(static_cast<size_t>(w + 1) * (h + 1), 0);
  for (int y = 0; y < h; ++y) {
    uint32_t row = 0;
    for (int x = 0; x < w; ++x) {
      row += (mask[static_cast<size_t>(y) * w + x] & MASK_GLOW) ? 1 : 0;
      sat[static_cast<size_t>(y + 1) * (w + 1) + x + 1] = sat[static_cast<size_t>(y) * (w + 1) + x + 1] + row;
    }
  }
  std::vector<float> share(static_cast<size_t>(w) * h, 0.0f);
  const float window = static_cast<float>((2 * b + 1) * (2 * b + 1));
  for (int y = 0; y < h; ++y) {
    const int y0 = std::max(0, y - b), y1 = std::min(h, y + b + 1);
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      if (mask[i] & MASK_GLOW) {
        share[i] = 1.0f;
        continue;
      }
      const int x0 = std::max(0, x - b), x1 = std::min(w, x + b + 1);
      const uint32_t count = sat[static_cast<size_t>(y1) * (w + 1) + x1] - sat[static_cast<size_t>(y0) * (w + 1) + x1] -
                             sat[static_cast<size_t>(y1) * (w + 1) + x0] + sat[static_cast<size_t>(y0) * (w + 1) + x0];
      share[i] = static_cast<float>(count) / window;
    }
  }
  return share;
}

}  // namespace

bool IsIdentity(const ColorColumn& column) {
  return column.fBrightness == 0 && column.iContrast == 0 && column.fHue == 0 && column.fSaturation == 0;
}

void ApplyColorColumn(const ColorColumn& column, uint8_t bgr[3]) {
  if (IsIdentity(column)) return;
  double r = bgr[2] / 255.0, g = bgr[1] / 255.0, b = bgr[0] / 255.0;
  const double hue = Finite(column.fHue, 0), saturation = std::clamp<double>(Finite(column.fSaturation, 0), -100, 100);
  if (hue != 0 || saturation != 0) {
    double h, s, l;
    RgbToHsl(r, g, b, h, s, l);
    h = std::fmod(h + hue * 3.6, 360.0);
    if (h < 0) h += 360;
    s = std::clamp(s * (1 + saturation / 100), 0.0, 1.0);
    HslToRgb(h, s, l, r, g, b);
  }
  const double brightness = 2.55 * std::clamp<double>(Finite(column.fBrightness, 0), -90, 90);
  const double contrast = 1 + std::clamp(column.iContrast, -10, 10) / 10.0;
  const double rgb[3] = {r, g, b};
  for (int c = 0; c < 3; ++c) {
    double v = rgb[c] * 255 + brightness;
    v = (v - 128) * contrast + 128;
    bgr[2 - c] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
  }
}

void ComposeContent(const ImageDesc& desc, const RenderPixels& px, bool rendered, int w, int h, float glowOpacity,
                    std::vector<uint8_t>& content) {
  const size_t count = static_cast<size_t>(w) * h;
  content.resize(count * 4);
  if (!rendered) {
    for (size_t i = 0; i < count; ++i) {
      std::memcpy(&content[i * 4], &px.background[i * 4], 3);
      content[i * 4 + 3] = 0;
    }
    return;
  }
  std::vector<uint8_t> covered(count, 0);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* color = &px.color[i * 4];
    // The background under the shadow is no object.
    covered[i] = (px.mask[i] & kCoveredBits) ||
                 (px.haveBackground && DiffersFromBackground(color, &px.background[i * 4]) &&
                  !(px.haveShadow && ShowsShadowOnly(desc.oSceneDesc, color, &px.shadow[i * 4], &px.background[i * 4])));
    std::memcpy(&content[i * 4], color, 3);
    content[i * 4 + 3] = (covered[i] || (px.mask[i] & MASK_SHADOW)) ? 0xFF : 0;
  }
  if (px.haveShadow && px.haveBackground) {
    ApplyShadowAlpha(desc.oSceneDesc, px.shadow, px.background, px.mask, covered, content);
  }

  const ImageProcDesc& proc = desc.oImageProcDesc;
  const bool column1 = (proc.iFlags & COLUMN1_ON) && !IsIdentity(proc.oColumn1);
  const bool column2 = (proc.iFlags & COLUMN2_ON) && !IsIdentity(proc.oColumn2);
  if (column1 || column2) {
    for (size_t i = 0; i < count; ++i) {
      if (covered[i] ? column1 : column2) ApplyColorColumn(covered[i] ? proc.oColumn1 : proc.oColumn2, &content[i * 4]);
    }
  }

  const SceneDesc& s = desc.oSceneDesc;
  if (s.iGlowOn) {
    const int band = TruncToInt(15.0 * std::clamp<double>(Finite(desc.fGlowStrength, 0), 0, 4));
    const std::vector<float> share = GlowShare(px.mask, w, h, band);
    const float glow[3] = {std::clamp(Finite(s.fGlowColor[2], 0), 0.0f, 1.0f) * 255,
                           std::clamp(Finite(s.fGlowColor[1], 0), 0.0f, 1.0f) * 255,
                           std::clamp(Finite(s.fGlowColor[0], 0), 0.0f, 1.0f) * 255};
    for (size_t i = 0; i < count; ++i) {
      if (covered[i] || share[i] <= 0) continue;
      const float a = share[i] * glowOpacity;
      for (int c = 0; c < 3; ++c) content[i * 4 + c] = static_cast<uint8_t>(content[i * 4 + c] * (1 - a) + glow[c] * a);
      if (share[i] >= 0.5f) content[i * 4 + 3] = 0xFF;
    }
  }
}

void PlaceInCanvas(const std::vector<uint8_t>& content, int cw, int ch, int x0, int y0, int w, int h, uint8_t* canvas) {
  const size_t stride = static_cast<size_t>(w) * 4;
  for (int cy = 0; cy < h; ++cy) {
    uint8_t* row = canvas + static_cast<size_t>(cy) * stride;
    const int y = cy - y0;
    const int xs = std::clamp(x0, 0, w), xe = std::clamp(x0 + cw, 0, w);
    if (y < 0 || y >= ch || xe <= xs) {
      std::memset(row, 0, stride);
      continue;
    }
    std::memset(row, 0, static_cast<size_t>(xs) * 4);
    std::memcpy(row + static_cast<size_t>(xs) * 4, &content[(static_cast<size_t>(y) * cw + (xs - x0)) * 4],
                static_cast<size_t>(xe - xs) * 4);
    std::memset(row + static_cast<size_t>(xe) * 4, 0, static_cast<size_t>(w - xe) * 4);
  }
}

}  // namespace engine
