// Colours from the first light before the shaded draw: the four toon bands of the sketch-toon
// style (triangles split along band borders, texture coordinates laid across the screen) and
// the two-tone vertex colours.
#pragma once

#include "renderer_common/px_records.h"

// d = ((L - P) / |L - P|) . N with L the light's position; 0 for a vertex at the light.
float LightTerm(const VQ_LIGHT& light, const VQ_VERTEX& vertex);
// 0 below -0.5, 1 below 0, 2 below 0.5, else 3.
int BandOf(float lightTerm);

struct BandTriangle {
  int bands[3];
  VQ_VERTEX vertices[3];
};
inline constexpr int kMaxSplitPieces = 20;
struct BandPieces {
  BandTriangle pieces[kMaxSplitPieces];
  int count = 0;
};
void SplitBandTriangle(const BandTriangle& triangle, const BandTriangle& parent, BandPieces& out, const VQ_LIGHT& light,
                       int depth);

// 0 without a light, else 1.
int BuildToonBands(VQ_PRIMITIVE** primitives, int primitiveCount, VQ_LIGHT** lights, int lightCount,
                   VQ_CAMERA* camera, const float* primitiveMatrices);
void MapBandTextureCoords(VQ_PRIMITIVE** lists, int listCount, const VQ_CAMERA* camera);

// 0 without lights, else 1: every vertex's diffuse colour blended between the two style colours.
int ShadeTwoTone(VQ_PRIMITIVE** primitives, int primitiveCount, VQ_LIGHT** lights, int lightCount, int style);
