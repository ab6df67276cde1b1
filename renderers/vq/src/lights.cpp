#include "context_internal.h"
#include "vq/vq_debug.h"
#include "vq/vq_scene.h"

namespace {

constexpr int kLightSlots = 8;

bool ValidSlot(int slot) { return slot >= 0 && slot < kLightSlots; }

}  // namespace

int vqSetLight(int slot, const VQ_LIGHT* light) {
  VQ_CONTEXT* ctx = vq::CurrentContext();
  if (!ctx) return 0;
  if (!ValidSlot(slot) || !light) {
    vqDebugPrintf("Invalid parameters (vqSetLight).");
    return 0;
  }
  ctx->lights[slot] = *light;
  return 1;
}

int vqEnableLight(int slot) {
  VQ_CONTEXT* ctx = vq::CurrentContext();
  if (!ctx) return 0;
  if (!ValidSlot(slot)) {
    vqDebugPrintf("Invalid parameters (vqEnableLight).");
    return 0;
  }
  ctx->lightOn[slot] = 1;
  return 1;
}

int vqDisableLight(int slot) {
  VQ_CONTEXT* ctx = vq::CurrentContext();
  if (!ctx) return 0;
  if (!ValidSlot(slot)) {
    vqDebugPrintf("Invalid parameters (vqDisableLight).");
    return 0;
  }
  ctx->lightOn[slot] = 0;
  return 1;
}

int vqSetMaterial(const VQ_MATERIAL* material) {
  VQ_CONTEXT* ctx = vq::CurrentContext();
  if (!ctx) return 0;
  if (!material) {
    vqDebugPrintf("Invalid parameters (vqSetMaterial).");
    return 0;
  }
  ctx->material = *material;
  return 1;
}

void vqSetAmbient(float red, float green, float blue) {
  VQ_CONTEXT* ctx = vq::CurrentContext();
  if (!ctx) return;
  ctx->ambient[0] = red;
  ctx->ambient[1] = green;
  ctx->ambient[2] = blue;
}
