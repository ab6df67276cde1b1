#include "context_internal.h"
#include "vq/hal.h"
#include "vq/vq_states.h"

namespace {

int* ExtendedState(VQ_CONTEXT* ctx, int id) {
  switch (id) {
    case VQRS_EXTFLAG: return &ctx->extFlag;
    case VQRS_LINEARDEPTH: return &ctx->linearDepth;
    case VQRS_CLIPPING: return &ctx->clipping;
    default: return nullptr;
  }
}

}  // namespace

int vqSetRenderState(int id, int value) {
  VQ_CONTEXT* ctx = vq::CurrentContext();
  if (!ctx) return 0;
  if (static_cast<unsigned>(id) < VQRS_COUNT) {
    halSetState(id, value);
  } else if (int* ext = ExtendedState(ctx, id)) {
    *ext = value;
  }
  return 1;
}

int vqSetStageState(int stage, int id, int value) {
  if (!vq::CurrentContext()) return 0;
  if (stage <= 0 && static_cast<unsigned>(id) < VQRS_COUNT) halSetState(id, value);
  return 1;
}
