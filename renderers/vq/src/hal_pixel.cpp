#include <algorithm>

#include "hal_blend.h"
#include "hal_raster.h"
#include "vq/vq_fixed.h"

namespace vq {

// A depth target smaller than the colour target is never read, so no pixel can reach past it.
bool DepthTestActive() {
  const HalState& h = hal();
  return h.states[VQRS_ZENABLE] != 0 && h.depth.pixels != nullptr && h.depth.width >= h.color.width &&
         h.depth.height >= h.color.height;
}

bool AlphaFails(int alpha) {
  const auto& s = hal().states;
  return s[VQRS_ALPHATEST] != 0 &&
         halCompare(s[VQRS_ALPHAFUNC], static_cast<uint32_t>(alpha), static_cast<uint32_t>(s[VQRS_ALPHAREF]));
}

void StoreFragment(int x, int y, const int fragment[4], const int* specular) {
  const HalState& h = hal();
  auto* pixel = reinterpret_cast<uint32_t*>(h.color.pixels + static_cast<size_t>(y) * h.color.pitch) + x;
  uint32_t out;
  if (h.states[VQRS_BLENDENABLE]) {
    out = BlendFragment(h.states[VQRS_SRCBLEND], h.states[VQRS_DESTBLEND], fragment, *pixel);
  } else {
    out = static_cast<uint32_t>(fragment[3] & 0xFF) << 24;
    for (int c = 0; c < 3; ++c) out |= static_cast<uint32_t>(std::clamp(fragment[c], 0, 255)) << (8 * c);
  }
  if (specular) {
    uint32_t added = out & 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
      const int v = static_cast<int>(out >> (8 * c) & 0xFF) + specular[c];
      added |= static_cast<uint32_t>(std::clamp(v, 0, 255)) << (8 * c);
    }
    out = added;
  }
  *pixel = out;
}

}  // namespace vq

uint32_t halDepthValue(float z) {
  // Saturated, so depths outside the volume never wrap around to the other end.
  const double d = std::clamp(static_cast<double>(z), 0.0, 1.0);
  const int64_t scaled = vqTruncToInt64(d * 4294967296.0) - vqTruncToInt64(d);
  return static_cast<uint32_t>(scaled);
}
