// Textures (power-of-two 24- and 32-bit texels) and the background picture.
#pragma once

#include "vq/vq_records.h"

// Image formats of the pixels handed to vqTextureImageEx.
enum : int {
  VQ_IMAGE_BGR24 = 2,
  VQ_IMAGE_BGRA32 = 3,
  VQ_IMAGE_NATIVE = 4,  // already in the texture's own layout
};

// A texture of uninitialised texels; NULL for another format, an unusable size or no memory.
VQ_TEXTURE* vqCreateTexture(int format, int width, int height, int unused);
void vqDeleteTexture(VQ_TEXTURE* texture);
int vqTextureImageEx(VQ_TEXTURE* texture, int imageFormat, int level, const void* pixels);
int vqTextureImage(VQ_TEXTURE* texture, int imageFormat, const void* pixels);
int vqCommitTexture(VQ_TEXTURE* texture);
// Binds a texture for drawing: 1 bound; 0 for NULL (unbinds) or an unknown format (kept).
int _vqPrepareTexture(VQ_TEXTURE* texture);

// Stretches a picture of 3-byte red, green, blue pixels over the background buffer, which
// vqBeginScene then puts behind every frame; NULL switches the background off.
int vqSetBackgroundImage(const PX_IMAGE* image);
