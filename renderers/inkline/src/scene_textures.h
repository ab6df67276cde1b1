// The scene's kit textures by image index, and the sketch textures with their band lists.
#pragma once

#include <cstdint>

#include "renderer_common/px_records.h"

inline constexpr int kTextureTableSize = 1024;
inline constexpr int kToonBandCount = 4;

extern VQ_TEXTURE* TextureTable[kTextureTableSize];
extern VQ_PRIMITIVE* ToonBandLists[kToonBandCount];
extern int* ToonBandSources[kToonBandCount];  // malloc'd: the scene primitive of each band vertex
extern int ToonBandCapacity[kToonBandCount];  // vertices each band list and source array hold
extern VQ_TEXTURE* SketchTextures[kToonBandCount];

// Refills TextureTable from the scene's images; 1.
int SetupSceneTextures(VQ_PRIMITIVE** primitives, int primitiveCount, const int32_t* primitiveImage,
                       PX_IMAGE** images, int imageCount);
void ReleaseTextureTable();
// The band lists, their source arrays and the sketch textures.
void ReleaseSceneTextures();
