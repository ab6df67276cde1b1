#include "sketch_textures.h"

#include <cstdlib>
#include <vector>

#include "imaging/image.h"
#include "parameter_file.h"
#include "scene_textures.h"
#include "vq/vq.h"

namespace {

constexpr int kTranslucentFlags = 0x3000;
constexpr int kImageWithAlpha = 3;

int FirstTranslucentImage(VQ_PRIMITIVE** primitives, int count, const int32_t* primitiveImage) {
  if (!primitives || !primitiveImage) return -1;
  for (int i = 0; i < count; ++i) {
    if (primitives[i] && (primitives[i]->flags & kTranslucentFlags)) return primitiveImage[i];
  }
  return -1;
}

const PX_IMAGE* AlphaSource(PX_IMAGE** images, int imageCount, int k) {
  if (k < 0 || k >= imageCount || !images || !images[k]) return nullptr;
  const PX_IMAGE* image = images[k];
  return image->format == kImageWithAlpha && image->pixels && image->width > 0 && image->height > 0 ? image : nullptr;
}

// Band b: a kit-owned, unindexed, lit triangle list whose first word holds b; its vertex
// array is freed by the kit with the list (the kit allocates with the C heap).
VQ_PRIMITIVE* MakeBandList(int band, bool translucent) {
  VQ_PRIMITIVE* list = vqCreatePrimitive(VQ_TRIANGLELIST, VQ_MODE_LIT, 0);
  if (!list) return nullptr;
  list->vertices = static_cast<VQ_VERTEX*>(std::calloc(kToonBandInitialCapacity, sizeof(VQ_VERTEX)));
  ToonBandSources[band] = static_cast<int*>(std::calloc(kToonBandInitialCapacity, sizeof(int)));
  if (!list->vertices || !ToonBandSources[band]) {
    std::free(list->vertices);
    list->vertices = nullptr;
    vqDeletePrimitive(list);
    std::free(ToonBandSources[band]);
    ToonBandSources[band] = nullptr;
    return nullptr;
  }
  list->flags |= VQ_PRIM_OWNS_VERTICES | (translucent ? kTranslucentFlags : 0);
  list->firstWord = band;
  list->texture = SketchTextures[band];
  ToonBandCapacity[band] = kToonBandInitialCapacity;
  return list;
}

}  // namespace

VQ_TEXTURE* ConvertSketchTexture(const char* name, PX_IMAGE** images, int imageCount, int k) {
  if (!name || !name[0]) return nullptr;
  imaging::Image* image = imaging::ReadImage(name);
  if (!image) return nullptr;
  const int w = imaging::Columns(image), h = imaging::Rows(image);
  std::vector<uint8_t> bgr(static_cast<size_t>(w) * h * 3);
  const bool read = w > 0 && h > 0 && imaging::ExportPixels(image, 0, 0, w, h, "BGR", bgr.data());
  imaging::DestroyImages(image);
  if (!read) return nullptr;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  const PX_IMAGE* alpha = AlphaSource(images, imageCount, k);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      for (int c = 0; c < 3; ++c) pixels[i * 4 + c] = bgr[i * 3 + c];
      const bool inside = alpha && x < alpha->width && y < alpha->height;
      pixels[i * 4 + 3] = inside ? alpha->pixels[(static_cast<size_t>(y) * alpha->width + x) * 4 + 3] : 0xFF;
    }
  }
  VQ_TEXTURE* texture = vqCreateTexture(VQ_TEXFMT_ARGB32, w, h, 0);
  if (!texture) return nullptr;
  if (!vqTextureImage(texture, VQ_IMAGE_BGRA32, pixels.data())) {
    vqDeleteTexture(texture);
    return nullptr;
  }
  return texture;
}

int LoadSketchTextures(VQ_PRIMITIVE** primitives, int primitiveCount, PX_IMAGE** images, int imageCount,
                       const int32_t* primitiveImage) {
  const int k = FirstTranslucentImage(primitives, primitiveCount, primitiveImage);
  ReleaseSceneTextures();
  for (int band = 0; band < kToonBandCount; ++band) {
    SketchTextures[band] = ConvertSketchTexture(g_tables.textureNames[band], images, imageCount, k);
    ToonBandLists[band] = MakeBandList(band, k != -1);
    if (!ToonBandLists[band]) vqDebugPrintf("INKLINE toon band %d: out of memory", band);
  }
  return 1;
}
