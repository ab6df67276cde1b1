// The toon band style's sketch textures, read from the four files its parameters name, and
// the four band lists drawn with them.
#pragma once

#include "renderer_common/px_records.h"

inline constexpr int kToonBandInitialCapacity = 2000;

// Makes sketch texture b from file name b and band list b for every band; 1.
int LoadSketchTextures(VQ_PRIMITIVE** primitives, int primitiveCount, PX_IMAGE** images, int imageCount,
                       const int32_t* primitiveImage);

// A 32-bit kit texture of the file's pixels, its alpha from image k of the scene when that is
// a 32-bit image (texels outside it, and every texel without one, opaque); null when the file
// cannot be read or the kit refuses the picture.
VQ_TEXTURE* ConvertSketchTexture(const char* name, PX_IMAGE** images, int imageCount, int k);
