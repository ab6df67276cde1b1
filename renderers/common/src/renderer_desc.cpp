#include "renderer_common/renderer_desc.h"

#include <cstring>

#include "vq/vq_debug.h"

float PrimitiveMatrixTable[kPxMaxPrimitives][16];

int CopyRendererDesc(PX_RENDERERDESC* desc, const PX_RENDERERDESC& own) {
  if (!desc) return 0;
  if (desc->size != sizeof(PX_RENDERERDESC)) {
    vqDebugPrintf("Invalid PX_RENDERERDESC size : %d (require %d)", static_cast<int>(desc->size),
                  static_cast<int>(sizeof(PX_RENDERERDESC)));
    return 0;
  }
  std::memcpy(desc, &own, sizeof own);
  return 1;
}

int TakeOverPrimitiveMatrices(const PX_SCENE* scene) {
  const int count = scene->primitiveCount;
  if (count > kPxMaxPrimitives) {
    vqDebugPrintf("Too many primitives : %d (limit %d)", count, kPxMaxPrimitives);
    return 0;
  }
  if (count > 0 && !scene->primitiveMatrices) {
    vqDebugPrintf("Scene of %d primitives without matrices", count);
    return 0;
  }
  // The 16th float is not taken: the renderer treats these as affine transforms.
  for (int i = 0; i < count; ++i) std::memcpy(PrimitiveMatrixTable[i], scene->primitiveMatrices + i * 16, 15 * sizeof(float));
  return 1;
}
