#include <cstring>

#include "context_internal.h"
#include "hal_state.h"
#include "kit_memory.h"
#include "vq/vq_debug.h"
#include "vq/vq_fixed.h"
#include "vq/vq_math.h"
#include "vq/vq_states.h"

namespace vq {

VQ_CONTEXT*& CurrentContext() {
  static VQ_CONTEXT* current = nullptr;
  return current;
}

namespace {

// The fixed-point edges shift x by 16 bits, so a side may not exceed 32767 pixels.
constexpr int kMaxSide = 32767;

// Frees a context and its buffers; the scan converter's state is left alone.
void ReleaseContext(VQ_CONTEXT* ctx) {
  if (!ctx) return;
  if (!ctx->dibSection) KitFree(ctx->colorBuffer);
  KitFree(ctx->depthBuffer);
  KitFree(ctx->backgroundBuffer);
  KitFree(ctx->workVertices);
  KitFree(ctx);
}

bool AllocateBuffers(VQ_CONTEXT* ctx) {
  const size_t pixels = static_cast<size_t>(ctx->width) * static_cast<size_t>(ctx->height);
  if (!ctx->colorBuffer) ctx->colorBuffer = static_cast<uint32_t*>(KitAlloc(pixels, 4));
  ctx->depthBuffer = static_cast<uint32_t*>(KitAlloc(pixels, 4));
  if (!ctx->colorBuffer || !ctx->depthBuffer) {
    vqDebugPrintf("Buffer not init (%s:%d)", VQ_UNIT_HAL, __LINE__);
    return false;
  }
  ctx->backgroundBuffer = static_cast<uint32_t*>(KitAllocZeroed(pixels, 4));
  if (!ctx->backgroundBuffer) {
    vqDebugPrintf("Buffer not init (%s:%d)", VQ_UNIT_HAL, __LINE__);
    return false;
  }
  return true;
}

// The context's defaults, laid in this order over the scan converter's own.
constexpr int kContextDefaults[][2] = {
    {VQRS_SHADEMODE, VQ_SHADE_GOURAUD}, {VQRS_FILLMODE, VQ_FILL_SOLID},
    {VQRS_ZENABLE, 1},                  {VQRS_ZFUNC, VQ_CMP_LESSEQUAL},
    {VQRS_CULLMODE, VQ_CULL_KEEP_NEGATIVE}, {VQRS_TEXTURE, 1},
    {VQRS_TEXTUREFILTER, VQ_FILTER_NEAREST}, {VQRS_TEXTUREFILTER2, VQ_FILTER_NEAREST},
    {VQRS_TEXTUREBLEND, VQ_TEXBLEND_MODULATE}, {VQRS_PERSPECTIVE, 1},
};

void StartScanConverter(VQ_CONTEXT* ctx) {
  halInit();
  halSetColorTarget(ctx->colorBuffer, ctx->width, ctx->height, HAL_TARGET_32);
  halSetDepthTarget(ctx->depthBuffer, ctx->width, ctx->height, 4);
  for (const auto& s : kContextDefaults) vqSetRenderState(s[0], s[1]);
}

}  // namespace
}  // namespace vq

using vq::CurrentContext;

VQ_CONTEXT* vqInitRenderer(int flags, int width, int height, int /*bitsPerPixel*/) {
  VQ_CONTEXT* const previous = CurrentContext();
  if (width <= 0 || height <= 0 || width > vq::kMaxSide || height > vq::kMaxSide) {
    vqDebugPrintf("Invalid buffer size %d x %d (%s:%d)", width, height, VQ_UNIT_HAL, __LINE__);
    vqDebugPrintf("VQ/Hal InitRenderer FAIL!");
    return nullptr;
  }
  auto* ctx = static_cast<VQ_CONTEXT*>(vq::KitAllocZeroed(1, sizeof(VQ_CONTEXT)));
  if (!ctx) {
    vqDebugPrintf("Cannot allocate heap memory.(%s:%d)", VQ_UNIT_HAL, __LINE__);
    vqDebugPrintf("VQ/Hal InitRenderer FAIL!");
    return nullptr;
  }
  CurrentContext() = ctx;
  ctx->creationFlags = flags;
  ctx->width = width;
  ctx->height = height;
  ctx->colorBits = 32;
  ctx->depthBits = 32;
  ctx->extFlag = 1;
  ctx->linearDepth = 0;
  ctx->clipping = 1;
  if (!vq::AllocateBuffers(ctx)) {
    vqDebugPrintf("VQ/Hal InitRenderer FAIL!");
    vq::ReleaseContext(ctx);
    CurrentContext() = previous;
    return nullptr;
  }
  vq::StartScanConverter(ctx);
  vqMatIdentity(ctx->world);
  vqMatIdentity(ctx->view);
  vqMatIdentity(ctx->projection);
  ctx->ready = 1;
  // The new context replaces the previous one; keeping it would only leak it.
  vq::ReleaseContext(previous);
  return ctx;
}

void vqCloseRenderer() {
  VQ_CONTEXT* ctx = CurrentContext();
  if (!ctx) return;
  vq::ReleaseContext(ctx);
  halFreePatterns();
  halSetColorTarget(nullptr, 0, 0, HAL_TARGET_32);
  halSetDepthTarget(nullptr, 0, 0, 4);
  CurrentContext() = nullptr;
}

VQ_CONTEXT* vqGetContext() { return CurrentContext(); }

void vqSetClearColor(float red, float green, float blue) {
  VQ_CONTEXT* ctx = CurrentContext();
  if (!ctx) return;
  ctx->clearColor[0] = red;
  ctx->clearColor[1] = green;
  ctx->clearColor[2] = blue;
}

int vqClear(int flags) {
  VQ_CONTEXT* ctx = CurrentContext();
  if (!ctx) return 0;
  const size_t w = static_cast<size_t>(ctx->width);
  const size_t h = static_cast<size_t>(ctx->height);
  if (flags & VQ_CLEAR_COLOR) {
    const uint32_t pixel = vqPackColor(1.0f, ctx->clearColor[0], ctx->clearColor[1], ctx->clearColor[2]);
    uint32_t* first = ctx->colorBuffer;
    for (size_t x = 0; x < w; ++x) first[x] = pixel;
    for (size_t y = 1; y < h; ++y) std::memcpy(first + y * w, first, w * 4);
  }
  if (flags & VQ_CLEAR_DEPTH) std::memset(ctx->depthBuffer, 0xFF, w * h * 4);
  return 1;
}

// No kit operation attaches a window, so there is never anything to show.
int vqPresent(int /*show*/) { return CurrentContext() ? 1 : 0; }
