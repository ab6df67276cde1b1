#include <cstring>

#include "context_internal.h"
#include "vq/vq_context.h"
#include "vq/vq_debug.h"

namespace vq {
namespace {

// Values below this are format codes, never a caller's layout address.
constexpr intptr_t kLowestLayoutAddress = 0x10000;

uint32_t* SelectBuffer(VQ_CONTEXT* ctx, int which) {
  if (which & VQ_COLORBUFFER) return ctx->colorBuffer;
  if (which & VQ_DEPTHBUFFER) return ctx->depthBuffer;
  return nullptr;
}

bool IsRaw(int which, intptr_t format) {
  return (which & VQ_DEPTHBUFFER) || format == VQ_FORMAT_NATIVE || format == VQ_FORMAT_RAW32;
}

// The transfer's layout: a built-in one sized to the buffer, or the caller's record as is.
bool ResolveLayout(const VQ_CONTEXT* ctx, intptr_t format, VQ_PIXELFORMAT& out) {
  if (format == VQ_FORMAT_RGB24) {
    out = vqRgb24Layout(ctx->width, ctx->height);
  } else if (format == VQ_FORMAT_RGB555) {
    out = vqRgb555Layout(ctx->width, ctx->height);
  } else if (format >= kLowestLayoutAddress) {
    out = *reinterpret_cast<const VQ_PIXELFORMAT*>(format);
  } else {
    vqDebugPrintf("Invalid transfer format : %ld (%s:%d)", static_cast<long>(format), VQ_UNIT_HAL, __LINE__);
    return false;
  }
  return true;
}

size_t BufferBytes(const VQ_CONTEXT* ctx) {
  return static_cast<size_t>(ctx->width) * static_cast<size_t>(ctx->height) * 4;
}

}  // namespace
}  // namespace vq

int vqReadBuffer(int which, void* dst, intptr_t format) {
  VQ_CONTEXT* ctx = vq::CurrentContext();
  if (!ctx) return 0;
  uint32_t* buffer = vq::SelectBuffer(ctx, which);
  if (!buffer || !dst) return 0;
  if (vq::IsRaw(which, format)) {
    std::memcpy(dst, buffer, vq::BufferBytes(ctx));
    return 1;
  }
  VQ_PIXELFORMAT layout;
  if (!vq::ResolveLayout(ctx, format, layout)) return 0;
  const VQ_PIXELFORMAT native = vqNativeLayout(ctx->width, ctx->height);
  vqConvertPixels(&layout, dst, &native, buffer);
  return 1;
}

int vqWriteBuffer(int which, const void* src, intptr_t format) {
  VQ_CONTEXT* ctx = vq::CurrentContext();
  if (!ctx) return 0;
  uint32_t* buffer = vq::SelectBuffer(ctx, which);
  if (!buffer || !src) return 0;
  if (vq::IsRaw(which, format)) {
    std::memcpy(buffer, src, vq::BufferBytes(ctx));
    return 1;
  }
  VQ_PIXELFORMAT layout;
  if (!vq::ResolveLayout(ctx, format, layout)) return 0;
  const VQ_PIXELFORMAT native = vqNativeLayout(ctx->width, ctx->height);
  if (std::memcmp(&layout, &native, sizeof native) == 0) {
    std::memcpy(buffer, src, vq::BufferBytes(ctx));
    return 1;
  }
  vqConvertPixels(&native, buffer, &layout, src);
  return 1;
}
