#include "scene_textures.h"

#include <cstdlib>

#include "vq/vq.h"

VQ_TEXTURE* TextureTable[kTextureTableSize];
VQ_PRIMITIVE* ToonBandLists[kToonBandCount];
int* ToonBandSources[kToonBandCount];
int ToonBandCapacity[kToonBandCount];
VQ_TEXTURE* SketchTextures[kToonBandCount];

namespace {

constexpr int kTranslucentFlags = 0x3000;
constexpr int kImageWithAlpha = 3;

// The image of a primitive, or nullptr for none (negative index, index beyond the scene's
// images or the table, empty slot).
const PX_IMAGE* ImageOf(int32_t index, PX_IMAGE** images, int imageCount) {
  if (index < 0 || index >= imageCount || index >= kTextureTableSize || !images) return nullptr;
  return images[index];
}

VQ_TEXTURE* NewSlotTexture(int slot, int format, const PX_IMAGE& image) {
  if (TextureTable[slot]) vqDeleteTexture(TextureTable[slot]);
  TextureTable[slot] = vqCreateTexture(format, image.width, image.height, 0);
  return TextureTable[slot];
}

VQ_TEXTURE* TextureFor(const VQ_PRIMITIVE& primitive, int slot, const PX_IMAGE& image, bool* madeThisCall) {
  if (primitive.flags & kTranslucentFlags) {
    madeThisCall[slot] = true;
    return NewSlotTexture(slot, VQ_TEXFMT_ARGB32, image);
  }
  if (madeThisCall[slot] && TextureTable[slot]) return TextureTable[slot];
  madeThisCall[slot] = true;
  return NewSlotTexture(slot, VQ_TEXFMT_RGB24, image);
}

}  // namespace

int SetupSceneTextures(VQ_PRIMITIVE** primitives, int primitiveCount, const int32_t* primitiveImage,
                       PX_IMAGE** images, int imageCount) {
  ReleaseTextureTable();
  if (!primitives || !primitiveImage) return 1;
  bool madeThisCall[kTextureTableSize] = {};
  for (int i = 0; i < primitiveCount; ++i) {
    const VQ_PRIMITIVE* primitive = primitives[i];
    const PX_IMAGE* image = ImageOf(primitiveImage[i], images, imageCount);
    if (!primitive || !image) continue;
    if ((primitive->flags & kTranslucentFlags) && image->format != kImageWithAlpha) {
      vqDebugPrintf("Translucent/Tranparent primitive requires 32 bits image for texture");
      continue;
    }
    VQ_TEXTURE* texture = TextureFor(*primitive, primitiveImage[i], *image, madeThisCall);
    if (!texture) {
      vqDebugPrintf("Cannot find supported texture format for primitive %d", i);
      continue;
    }
    vqTextureImage(texture, image->format, image->pixels);
    vqCommitTexture(texture);
  }
  return 1;
}

void ReleaseTextureTable() {
  for (VQ_TEXTURE*& texture : TextureTable) {
    if (texture) vqDeleteTexture(texture);
    texture = nullptr;
  }
}

void ReleaseSceneTextures() {
  for (int band = 0; band < kToonBandCount; ++band) {
    if (ToonBandLists[band]) vqDeletePrimitive(ToonBandLists[band]);
    ToonBandLists[band] = nullptr;
    std::free(ToonBandSources[band]);
    ToonBandSources[band] = nullptr;
    ToonBandCapacity[band] = 0;
    if (SketchTextures[band]) vqDeleteTexture(SketchTextures[band]);
    SketchTextures[band] = nullptr;
  }
}
