// A view of 32-bit BGRA pixels: what every drawing operation writes to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace platform::gdi {

struct Surface {
  uint8_t* bits = nullptr;  // row 0 is the top row
  int width = 0;
  int height = 0;
  ptrdiff_t stride = 0;  // bytes from one row to the next (negative for bottom-up memory)

  uint32_t* row(int y) const { return reinterpret_cast<uint32_t*>(bits + y * stride); }
  uint32_t& at(int x, int y) const { return row(y)[x]; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Pixels are 0xAARRGGBB in memory order B, G, R, A; COLORREF is 0x00BBGGRR.
inline uint32_t PixelFromColor(COLORREF color) {
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}
inline COLORREF ColorFromPixel(uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
}

}  // namespace platform::gdi
