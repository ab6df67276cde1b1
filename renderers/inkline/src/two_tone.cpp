/*
 * Colours every vertex of the scene primitives in place, blending two style colours by how far its
 * normal faces the first light.
 */
#include <algorithm>
#include <cmath>

#include "inkline_params.h"
#include "renderer_common/frame_ops.h"
#include "renderer_common/param_value.h"
#include "toon_bands.h"

int ShadeTwoTone(VQ_PRIMITIVE** primitives, int count, VQ_LIGHT** lights, int lightCount, int) {
  if (!lights || lightCount <= 0 || !lights[0]) return 0;
  const VQ_LIGHT& light = *lights[0];
  float A[3], B[3];
  for (int c = 0; c < 3; ++c) {
    A[c] = g_params.param4Color[c] + 0.2f;
    B[c] = g_params.param5Color[c] + 0.4f;
  }
  float balance = FloatFromBits(g_params.param28);
  if (!std::isfinite(balance)) balance = 0.5f;
  const float k = (balance - 0.5f) * 2.0f;
  // At d = 1 the weight w is (lo + 1) / 2, and at d = -1 it is (hi + 1) / 2. A balance of 0.5
  // spans 0 to 1, a balance of 1 spans 0.5 to 1 and favours A, and a balance of 0 spans 0 to 0.5
  // and favours B.
  const float hi = std::max(k - 1.0f, -1.0f), lo = std::min(k + 1.0f, 1.0f);
  for (int p = 0; p < count && primitives; ++p) {
    VQ_PRIMITIVE* prim = primitives[p];
    if (!prim || !prim->vertices) continue;
    for (int i = 0; i < prim->vertexCount; ++i) {
      VQ_VERTEX& v = prim->vertices[i];
      const float d = LightTerm(light, v);
      const float w = ((d * (lo - hi) + (hi + lo)) * 0.5f + 1.0f) * 0.5f;
      float rgb[3];
      for (int c = 0; c < 3; ++c) {
        const float mix = w * A[c] + (1.0f - w) * B[c];
        // The offsets added to A and B can push a channel past 1, hence the clamp before packing.
        rgb[c] = mix > 1.0f ? 1.0f : mix > 0.0f ? mix : 0.0f;  // also 0 for a broken normal
      }
      v.diffuse = PackOpaqueColor(rgb[0], rgb[1], rgb[2]);
    }
  }
  return 1;
}
