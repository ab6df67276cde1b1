// The scan converter: module-level targets, scissor, render states and pixel loops below
// the vq layer. Vertices reach it in screen space as VQ_WORKVERTEX records.
#pragma once

#include <cstdint>

#include "vq/vq_records.h"

// Colour target formats; the kit binds its own buffer as 32-bit and only draws into that.
enum : int {
  HAL_TARGET_32 = 200,
  HAL_TARGET_24 = 201,
  HAL_TARGET_16 = 202,
};

// VQ_DRAWMODE.
enum : int {
  VQ_DRAW_TRIANGLES = 100,
  VQ_DRAW_LINES = 101,
  VQ_DRAW_POINTS = 102,
  VQ_DRAW_LINESTRIP = 103,
  VQ_DRAW_LINELOOP = 104,
};

void halInit();
void halSetColorTarget(void* pixels, int width, int height, int format);
void halSetDepthTarget(void* values, int width, int height, int bytesPerValue);
void halSetViewport(int x, int y, int width, int height);
void halFreePatterns();

void halSetState(int id, int value);
int halGetState(int id);

// 1 when the fragment fails, 0 when it passes.
int halCompare(int func, uint32_t value, uint32_t reference);
// The four factor numbers (blue, green, red, alpha) of a VQ_BLEND value.
void halBlendFactor(int factor, const int src[4], const int dst[4], int out[4]);

// Row `row` (mod 32) of the screen-door pattern; bit 31 is column 0.
uint32_t halGetPatternRow(int row);

// Draws `count` work vertices in a VQ_DRAWMODE: 100 count / 3 triangles, 101 count / 2 lines,
// 102 count points, 103 count - 1 strip lines, 104 a closed loop of count lines.
void halDrawVertices(int mode, const VQ_WORKVERTEX* vertices, int count);
// As halDrawVertices through an index list of `count` entries; every index must name a vertex.
void halDrawIndexed(int mode, const VQ_WORKVERTEX* vertices, const uint32_t* indices, int count);

// 1 when the triangle is drawn under VQRS_CULLMODE, 0 when culled.
int halCullTest(const VQ_WORKVERTEX* v0, const VQ_WORKVERTEX* v1, const VQ_WORKVERTEX* v2);

// Binds texels for sampling (NULL unbinds); sizes that are not powers of two stay unbound.
void halSetTexture(const void* texels, int width, int height, int format);
// Fills the texel register from column, row and their 8-bit fractions.
void halSampleTexture(int column, int row, int columnFraction, int rowFraction);
// The texel register: blue, green, red, alpha.
void halGetTexel(int out[4]);

// A vertex depth 0..1 (saturated outside) as the 32-bit depth value.
uint32_t halDepthValue(float z);
