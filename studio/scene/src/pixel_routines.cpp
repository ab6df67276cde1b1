// Filling, resampling and colour conversion on pixel buffers.
#include <algorithm>
#include <cstring>

#include "scene/image_routines.h"

namespace {

uint8_t ChannelByte(float channel) {
  // Truncation as in the original; values outside 0..1 are clamped instead of wrapping.
  return static_cast<uint8_t>(std::clamp(channel * 255.0f, 0.0f, 255.0f));
}

}  // namespace

void FillSolid(uint8_t* buffer, int width, int height, float r, float g, float b) {
  if (!buffer || width <= 0 || height <= 0) return;
  const uint8_t pixel[4] = {ChannelByte(b), ChannelByte(g), ChannelByte(r), 255};
  const size_t row = static_cast<size_t>(width) * 4;
  for (int x = 0; x < width; ++x) std::memcpy(buffer + x * 4, pixel, 4);
  for (int y = 1; y < height; ++y) std::memcpy(buffer + y * row, buffer, row);
}

int ResampleNearest(uint8_t* dst, const uint8_t* src, int dw, int dh, int sw, int sh, int bpp) {
  if (!dst || !src || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || bpp <= 0) return 0;
  const float sx = static_cast<float>(dw) / static_cast<float>(sw);
  const float sy = static_cast<float>(dh) / static_cast<float>(sh);
  for (int i = 0; i < dh; ++i) {
    // Float rounding may reach one past the last source row or column.
    const int row = std::min(static_cast<int>(static_cast<float>(i) / sy), sh - 1);
    const uint8_t* sourceRow = src + static_cast<size_t>(row) * sw * bpp;
    for (int j = 0; j < dw; ++j) {
      const int column = std::min(static_cast<int>(static_cast<float>(j) / sx), sw - 1);
      std::memcpy(dst, sourceRow + static_cast<size_t>(column) * bpp, bpp);
      dst += bpp;
    }
  }
  return 1;
}

float MaxOf3(float a, float b, float c) { return std::max(a, std::max(b, c)); }
float MinOf3(float a, float b, float c) { return std::min(a, std::min(b, c)); }

void RgbToHsl(float r, float g, float b, float* hue, float* lightness, float* saturation) {
  const float max = MaxOf3(r, g, b);
  const float min = MinOf3(r, g, b);
  *lightness = (max + min) * 0.5f;
  if (max == min) {
    *saturation = 0.0f;
    *hue = 0.0f;
    return;
  }
  const float d = max - min;
  *saturation = *lightness > 0.5f ? d / (2.0f - max - min) : d / (max + min);
  const float rc = (max - r) / d;
  const float gc = (max - g) / d;
  const float bc = (max - b) / d;
  float h;
  if (r == max) h = bc - gc;
  else if (g == max) h = rc + 2.0f - bc;
  else h = gc + 4.0f - rc;
  h *= 60.0f;
  if (h < 0.0f) h += 360.0f;
  *hue = h;
}
