// The colour-blend step shared by every pixel writer.
#pragma once

#include <cstdint>

namespace vq {

// Fragment channels blue, green, red, alpha (0..255) over the stored 0xAARRGGBB pixel:
// each colour channel (S x source factor + D x destination factor) >> 8, limited to 255;
// alpha is the fragment's.
uint32_t BlendFragment(int srcFactor, int dstFactor, const int fragment[4], uint32_t stored);

// Unpacks 0xAARRGGBB into blue, green, red, alpha.
inline void UnpackBgra(uint32_t pixel, int out[4]) {
  out[0] = static_cast<int>(pixel & 0xFF);
  out[1] = static_cast<int>(pixel >> 8 & 0xFF);
  out[2] = static_cast<int>(pixel >> 16 & 0xFF);
  out[3] = static_cast<int>(pixel >> 24);
}

}  // namespace vq
