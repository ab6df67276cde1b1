// The pixel the image library and its runtime share: defined here, below both, so that the
// runtime needs nothing of the library above it.
#pragma once

#include <cstdint>

struct HENHMETAFILE__;
typedef struct HENHMETAFILE__* HENHMETAFILE;

namespace glib {

// One pixel: blue, green, red, 0 (0x00RRGGBB read as a little-endian word).
struct RGB32 {
  uint8_t blue;
  uint8_t green;
  uint8_t red;
  uint8_t reserved;
};
static_assert(sizeof(RGB32) == 4, "RGB32 is one 32-bit word");

// 0x00RRGGBB to a pixel.
constexpr RGB32 PixelFromRgb(uint32_t rgb) {
  return RGB32{static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb >> 16), 0};
}
constexpr uint32_t RgbFromPixel(RGB32 p) {
  return static_cast<uint32_t>(p.blue) | static_cast<uint32_t>(p.green) << 8 | static_cast<uint32_t>(p.red) << 16;
}

}  // namespace glib
