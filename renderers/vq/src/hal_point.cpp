#include "hal_raster.h"
#include "vq/vq_fixed.h"

namespace vq {

// Points take the vertex colour as it is: no texture, no specular, and they never write depth.
void DrawPoints(const VertexSource& src, int count) {
  const HalState& h = hal();
  const HalRect& s = h.color.scissor;
  if (!h.color.pixels) return;
  const bool depthTest = DepthTestActive();
  for (int i = 0; i < count; ++i) {
    const VQ_WORKVERTEX& v = src[i];
    if (!(v.x >= static_cast<float>(s.left) && v.x < static_cast<float>(s.right) &&
          v.y >= static_cast<float>(s.top) && v.y < static_cast<float>(s.bottom))) {
      continue;
    }
    const int x = vqTruncToInt(v.x), y = vqTruncToInt(v.y);
    if (depthTest) {
      const auto* stored = reinterpret_cast<const uint32_t*>(h.depth.pixels + static_cast<size_t>(y) * h.depth.pitch) + x;
      if (halCompare(h.states[VQRS_ZFUNC], halDepthValue(v.z), *stored)) continue;
    }
    const int fragment[4] = {static_cast<int>(v.diffuse & 0xFF), static_cast<int>(v.diffuse >> 8 & 0xFF),
                             static_cast<int>(v.diffuse >> 16 & 0xFF), static_cast<int>(v.diffuse >> 24)};
    if (AlphaFails(fragment[3])) continue;
    if (h.states[VQRS_COLORWRITE]) StoreFragment(x, y, fragment, nullptr);
  }
}

}  // namespace vq
