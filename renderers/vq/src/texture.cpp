#include <cstring>

#include "context_internal.h"
#include "kit_memory.h"
#include "vq/hal.h"
#include "vq/vq_context.h"
#include "vq/vq_debug.h"
#include "vq/vq_texture.h"

namespace {

// Texture sides are limited like buffer sides.
constexpr int kMaxTextureSide = 32768;

size_t TexelBytes(const VQ_TEXTURE* t) {
  return static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * static_cast<size_t>(t->bitsPerTexel / 8);
}

}  // namespace

VQ_TEXTURE* vqCreateTexture(int format, int width, int height, int /*unused*/) {
  if (format != VQ_TEXFMT_RGB24 && format != VQ_TEXFMT_ARGB32) {
    vqDebugPrintf("vqCreateTexture:Unsupported texture format : %d", format);
    return nullptr;
  }
  if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
    vqDebugPrintf("vqCreateTexture:Invalid texture size : %d x %d", width, height);
    return nullptr;
  }
  auto* t = static_cast<VQ_TEXTURE*>(vq::KitAllocZeroed(1, sizeof(VQ_TEXTURE)));
  if (!t) return nullptr;
  t->width = width;
  t->height = height;
  t->format = format;
  t->bitsPerTexel = format == VQ_TEXFMT_RGB24 ? 24 : 32;
  t->texels = static_cast<uint8_t*>(vq::KitAlloc(TexelBytes(t), 1));
  if (!t->texels) {
    vq::KitFree(t);
    return nullptr;
  }
  return t;
}

void vqDeleteTexture(VQ_TEXTURE* texture) {
  if (!texture) return;
  // A texture deleted while bound must not stay reachable from the scan converter.
  if (VQ_CONTEXT* ctx = vqGetContext(); ctx && ctx->boundTexture == texture) {
    ctx->boundTexture = nullptr;
    halSetTexture(nullptr, 0, 0, HAL_TARGET_32);
  }
  vq::KitFree(texture->texels);
  vq::KitFree(texture);
}

int vqTextureImageEx(VQ_TEXTURE* texture, int imageFormat, int /*level*/, const void* pixels) {
  if (!texture || !texture->texels || !pixels) return 0;
  const int w = texture->width, h = texture->height;
  const VQ_PIXELFORMAT dst = {w, h, texture->bitsPerTexel, 8, 8, 8, 8, 16, 8, 0, 24};
  switch (imageFormat) {
    case VQ_IMAGE_BGR24: {
      const VQ_PIXELFORMAT src = vqRgb24Layout(w, h);
      return vqConvertPixels(&dst, texture->texels, &src, pixels);
    }
    case VQ_IMAGE_BGRA32: {
      const VQ_PIXELFORMAT src = vqNativeLayout(w, h);
      return vqConvertPixels(&dst, texture->texels, &src, pixels);
    }
    case VQ_IMAGE_NATIVE:
      std::memcpy(texture->texels, pixels, TexelBytes(texture));
      return 1;
    default:
      vqDebugPrintf("vqTextureImageEx:Unsupported image format : %d", imageFormat);
      return 0;
  }
}

int vqTextureImage(VQ_TEXTURE* texture, int imageFormat, const void* pixels) {
  return vqTextureImageEx(texture, imageFormat, 1, pixels);
}

int vqCommitTexture(VQ_TEXTURE* /*texture*/) { return 1; }

int _vqPrepareTexture(VQ_TEXTURE* texture) {
  if (!texture) {
    halSetTexture(nullptr, 0, 0, HAL_TARGET_32);
    return 0;
  }
  if (texture->format != VQ_TEXFMT_RGB24 && texture->format != VQ_TEXFMT_ARGB32) {
    vqDebugPrintf("_vqPrepareTexture:Unsupported text format : %d\n", texture->format);
    return 0;
  }
  halSetTexture(texture->texels, texture->width, texture->height,
                texture->format == VQ_TEXFMT_RGB24 ? HAL_TARGET_24 : HAL_TARGET_32);
  return 1;
}
