// The shadow of the scene's objects on the background: a hard or soft shadow projected from
// the selected lights onto the ground plane z = d, or a drop shadow (the silhouette moved by
// an offset). The source pass runs before the objects are drawn, the composite after them.
#pragma once

#include <cstdint>

#include "renderer_common/px_records.h"

enum : int {
  SHADOW_OFF = 0,
  SHADOW_HARD = 1,
  SHADOW_SOFT = 2,
  SHADOW_DROP = 3,
};

// Where the plug-ins differ.
struct ShadowVariant {
  bool clearKitAtStart;     // the source pass starts from empty kit buffers and a zero layer
  bool gouraudAfterDrop;    // shading goes back to Gouraud after the silhouette
  bool clearKitAtEnd;       // the source pass leaves the kit buffers empty
  bool ownSourceFrames;     // the source is read into the shadow frames, not the colour/depth frames
  bool oneStepBlend;        // blended channels: trunc(255 t c + (1 - t) s) instead of two truncations
  bool zeroAlpha;           // blended and copied pixels get alpha 0
  bool blendIntoFrame;      // the composite blends into g_pColorFrame with g_pDepthFrame's coverage
};
extern const ShadowVariant kInklineShadow;
extern const ShadowVariant kLustreShadow;

// One render's shadow inputs; frames are width x height (the render size).
struct ShadowJob {
  const ShadowVariant* variant;
  VQ_PRIMITIVE** primitives;
  int primitiveCount;
  VQ_LIGHT** lights;
  int lightCount;
  const VQ_CAMERA* camera;
  float backgroundColor[4];
  int mode;
  int radius;         // blur radius in samples (already times f under anti-aliasing)
  int offsetX, offsetY;  // drop offset in samples
  int step;           // sampling step: f under anti-aliasing, else 1
  bool backgroundImage;
  float planeZ;
  int lightBits;      // bit i: light i casts
  float color[3];     // red, green, blue 0..1
  float softTransparency;  // 1 - opacity
  int width, height;
  uint32_t* sourceDepth;  // with ownSourceFrames: the third shadow frame
  // Fills a frame with the background picture (nullptr: the flat colour is used).
  void (*fillBackground)(uint32_t* frame, int width, int height, void* user);
  void* user;
};

// 0xFF000000 | trunc(r x 255) << 16 | trunc(g x 255) << 8 | trunc(b x 255).
uint32_t ShadowColorWord(const float color[3]);

// Maximum x, y, z then minimum x, y, z over every primitive's vertices.
void SceneBounds(float box[6], VQ_PRIMITIVE* const* primitives, int count);

// Projects every vertex of `primitives` from light `lightIndex` onto z = planeZ into the same
// vertex of `clones`, with the shadow colour word; 0 when there are no lights.
int ProjectShadowGeometry(VQ_PRIMITIVE* const* primitives, int count, VQ_LIGHT* const* lights, int lightCount,
                          VQ_PRIMITIVE* const* clones, float planeZ, int lightIndex, uint32_t colorWord);

void RenderShadowSource(const ShadowJob& job);
int PrepareShadowFrame(const ShadowJob& job);
// One pixel of the soft zone: `target` becomes `source` faded towards the shadow colour by
// the share of shadow samples in the pixel's window (the per-pixel rule).
void BlendShadowPixel(const ShadowJob& job, const uint32_t* source, uint32_t* target, int x, int y);
int CompositeShadow(const ShadowJob& job);
