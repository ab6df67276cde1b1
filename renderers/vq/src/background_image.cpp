#include "context_internal.h"
#include "vq/vq_debug.h"
#include "vq/vq_texture.h"

namespace {

// Nearest-texel stretch of red, green, blue triples into 0x00RRGGBB pixels, first image row
// at the top; the alpha bytes stay 0 as a 24-bit blit leaves them.
void Stretch(const PX_IMAGE& image, VQ_CONTEXT* ctx) {
  const int64_t iw = image.width, ih = image.height;
  for (int y = 0; y < ctx->height; ++y) {
    const uint8_t* row = image.pixels + static_cast<size_t>(y * ih / ctx->height) * static_cast<size_t>(iw) * 3;
    uint32_t* out = ctx->backgroundBuffer + static_cast<size_t>(y) * ctx->width;
    for (int x = 0; x < ctx->width; ++x) {
      const uint8_t* p = row + static_cast<size_t>(x * iw / ctx->width) * 3;
      out[x] = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
  }
}

}  // namespace

int vqSetBackgroundImage(const PX_IMAGE* image) {
  VQ_CONTEXT* ctx = vq::CurrentContext();
  if (!ctx) return 0;
  if (!image) {
    ctx->backgroundOn = 0;
    return 1;
  }
  if (image->width <= 0 || image->height <= 0 || !image->pixels) {
    vqDebugPrintf("vqSetBackgroundImage:Invalid image %d x %d", image->width, image->height);
    return 0;
  }
  ctx->backgroundOn = 1;
  if (!ctx->ready) return 1;
  Stretch(*image, ctx);
  return 1;
}
