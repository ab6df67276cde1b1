#include "hal_blend.h"

#include <algorithm>

#include "vq/hal.h"

namespace vq {

uint32_t BlendFragment(int srcFactor, int dstFactor, const int fragment[4], uint32_t stored) {
  int dst[4], fs[4], fd[4];
  UnpackBgra(stored, dst);
  halBlendFactor(srcFactor, fragment, dst, fs);
  halBlendFactor(dstFactor, fragment, dst, fd);
  uint32_t out = static_cast<uint32_t>(fragment[3] & 0xFF) << 24;
  for (int c = 0; c < 3; ++c) {
    const int v = std::min(255, (fragment[c] * fs[c] + dst[c] * fd[c]) >> 8);
    out |= static_cast<uint32_t>(std::max(0, v)) << (8 * c);
  }
  return out;
}

}  // namespace vq
