#include "renderer_common/frame_ops.h"

#include <algorithm>

namespace {

constexpr uint32_t kNoDepth = 0xFFFFFFFFu;

uint32_t ChannelByte(float value) { return static_cast<uint32_t>(static_cast<int>(value * 255.0f)) & 0xFF; }

}  // namespace

uint32_t PackOpaqueColor(float red, float green, float blue) {
  return 0xFF000000u | ChannelByte(red) << 16 | ChannelByte(green) << 8 | ChannelByte(blue);
}

void FillFrame(uint32_t* frame, int width, int height, float red, float green, float blue) {
  if (!frame || width <= 0 || height <= 0) return;
  std::fill_n(frame, width, PackOpaqueColor(red, green, blue));
  for (int row = 1; row < height; ++row) std::copy_n(frame, width, frame + static_cast<size_t>(row) * width);
}

int DownsampleBox(uint32_t* dst, const uint32_t* src, int rows, int cols, int factor) {
  if (factor <= 0) return 1;
  const int outCols = cols / factor;
  const unsigned area = static_cast<unsigned>(factor * factor);
  const auto* bytes = reinterpret_cast<const uint8_t*>(src);
  auto* out = reinterpret_cast<uint8_t*>(dst);
  for (int row = 0; row + factor <= rows; row += factor) {
    for (int col = 0; col + factor <= cols; col += factor) {
      unsigned sums[3] = {0, 0, 0};
      for (int dy = 0; dy < factor; ++dy) {
        const uint8_t* sample = bytes + ((static_cast<size_t>(row + dy) * cols) + col) * 4;
        for (int dx = 0; dx < factor; ++dx, sample += 4) {
          for (int channel = 0; channel < 3; ++channel) sums[channel] += sample[channel];
        }
      }
      uint8_t* pixel = out + ((static_cast<size_t>(row / factor) * outCols) + col / factor) * 4;
      for (int channel = 0; channel < 3; ++channel) pixel[channel] = static_cast<uint8_t>(sums[channel] / area);
    }
  }
  return 1;
}

void DownsampleMaskBytes(uint8_t* dstPixels, const uint8_t* mask, int rows, int cols, int factor) {
  if (factor <= 0) return;
  const int outCols = cols / factor;
  for (int row = 0; row + factor <= rows; row += factor) {
    for (int col = 0; col + factor <= cols; col += factor) {
      dstPixels[((static_cast<size_t>(row / factor) * outCols) + col / factor) * 4] =
          mask[static_cast<size_t>(row) * cols + col];
    }
  }
}

void MergeMaskBits(uint8_t* mask, const uint32_t* depth, size_t count, bool clearsCoverage) {
  for (size_t i = 0; i < count; ++i) {
    const bool covered = depth[i] != kNoDepth;
    if (clearsCoverage) {
      if (covered) mask[i] &= static_cast<uint8_t>(~0x20);
      mask[i] &= static_cast<uint8_t>(~0x10);
    } else if (covered) {
      mask[i] |= 0x10;
    }
  }
}
