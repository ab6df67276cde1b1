// Per-pixel shading of the material styles: Blinn-Phong for PHONG, BUMP, CLAY, MARBLE and
// WOOD, the spectral metals for GOLD, SILVER and COPPER, the bump tilt and the reflection map.
#pragma once

#include <vector>

#include "renderer_common/px_records.h"

// What one render's pixels share, set up once before the pixel loop.
struct ShadeSetup {
  int style;
  float s[8];  // the style's slot values
  int lightCount;
  float lightPos[8][3];
  float lightColor[8][3];
  float ambient[3];
  float eye[3];
  float kd;  // CLAY's diffuse factor, else slot 1
  float patternScale;  // MARBLE / WOOD
  float override0, override3;  // normalised slots 0 and 3 of the material override
  bool materialOverride;
  bool reflection;  // metals: the reflection map takes part
  bool bump;        // BUMP: the relief takes part
  const double* metalRgb;
  std::vector<float> objectInverse;  // per scene primitive: inverse of its current matrix
  const PX_SCENE* scene;
};

// Fills the set-up for the current style from the module state and the scene.
void PrepareShadeSetup(ShadeSetup& setup, const PX_SCENE& scene, VQ_PRIMITIVE* const* list, int count);

// `texture` is the texel colour (red, green, blue) or nullptr.
void ShadeMaterialPixel(const ShadeSetup& setup, float diffuse[4], float specular[3], const float P[3], float N[3],
                        const VQ_PRIMITIVE& primitive, const float* texture, int sceneNumber);
void ShadeMetalPixel(const ShadeSetup& setup, float colour[4], const float P[3], float N[3], int sceneNumber);

void SampleReflectionMap(float colour[4], const float v[3], const float N[3], int sceneNumber);
// Height difference of the bump map at the sphere direction of q, -255..255; 0 where the
// direction is undefined or the map is smaller than 2 x 2.
int BumpHeightDelta(const float q[3], float tiling);
// Tilts N by the bump map at P (in the object space of the scene's first primitive).
void BumpNormal(const ShadeSetup& setup, const float P[3], float N[3]);

// P in the object space of scene primitive j, then in its load-time space.
void ToObjectSpace(const ShadeSetup& setup, const float P[3], int j, float out[3]);
void ToLoadSpace(const float Q[3], int j, float out[3]);

float ClampFloat(float x, float lo, float hi);
