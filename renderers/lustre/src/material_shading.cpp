/*
 * Turns a surface point and normal into a colour for the current style. PrepareShadeSetup must run
 * first, because the pixel functions read the slots, lights and inverse matrices it gathers.
 * Material and metal pixels both take their light terms from Geometry, then add pattern, texture
 * or reflection. The map samplers still read the global map images, so these must stay loaded
 * during the pixel loop.
 */
#include "material_shading.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "colour_matching.h"
#include "lustre_state.h"
#include "noise.h"
#include "renderer_common/param_value.h"
#include "renderer_common/renderer_desc.h"
#include "renderer_common/shadow_passes.h"
#include "vq/vq_math.h"

namespace {

// Only the first lightCount entries are filled; the arrays hold at most 8 lights.
struct LightTerms {
  float diff[8];
  float highlight[8];
};

float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A zero or non-finite vector is left as it is, which avoids a division that would spread NaN into
// the colour.
void Normalise(float v[3]) {
  const float length = std::sqrt(Dot(v, v));
  if (length == 0.0f || !std::isfinite(length)) return;
  for (int c = 0; c < 3; ++c) v[c] /= length;
}

// The geometry shared by every style: per light the Lambert and half-vector terms.
LightTerms Geometry(const ShadeSetup& setup, const float P[3], float N[3], float view[3]) {
  // Both view and N are normalised in place, so the caller's normal changes too.
  for (int c = 0; c < 3; ++c) view[c] = setup.eye[c] - P[c];
  Normalise(view);
  Normalise(N);
  LightTerms terms;
  for (int i = 0; i < setup.lightCount; ++i) {
    float l[3], h[3];
    for (int c = 0; c < 3; ++c) l[c] = setup.lightPos[i][c] - P[c];
    Normalise(l);
    for (int c = 0; c < 3; ++c) h[c] = (l[c] + view[c]) * 0.5f;
    Normalise(h);
    terms.highlight[i] = std::max(Dot(N, h), 0.0f);
    terms.diff[i] = std::max(Dot(N, l), 0.0f);
  }
  return terms;
}

// Position of a value within its range: 30 in 10..50 gives 0.5. Equal limits give 0 instead of a
// division by zero.
float Fraction(float value, float lo, float hi) { return hi != lo ? (value - lo) / (hi - lo) : 0.0f; }

// Looks the pattern up in load-time space, so it stays attached to the primitive when its matrix
// changes.
void PatternColour(const ShadeSetup& setup, const float P[3], int sceneNumber, float rgb[3]) {
  float object[3], q[3];
  ToObjectSpace(setup, P, sceneNumber, object);
  ToLoadSpace(object, sceneNumber, q);
  if (setup.style == MARBLE) {
    MarbleColour(q, setup.patternScale, rgb);
    return;
  }
  // WoodColour measures rings around the x axis; these shifts put their centre at y = 110, z = -50
  // in load space.
  q[1] -= 110.0f;
  q[2] += 50.0f;
  WoodColour(q, setup.patternScale, rgb);
}

void Clamp3(float v[3]) {
  for (int c = 0; c < 3; ++c) v[c] = ClampFloat(v[c], 0.0f, 1.0f);
}

}  // namespace

// NaN fails both comparisons and is returned unchanged.
float ClampFloat(float x, float lo, float hi) { return x < lo ? lo : x > hi ? hi : x; }

// The style indexes the slot and descriptor tables unchecked, so it must be valid. The scene is
// kept by pointer and must outlive the setup.
void PrepareShadeSetup(ShadeSetup& setup, const PX_SCENE& scene, VQ_PRIMITIVE* const* list, int count) {
  const int style = g_lustre.style;
  setup.style = style;
  setup.scene = &scene;
  std::memcpy(setup.s, g_styleValues[style], sizeof setup.s);
  setup.lightCount = g_lustre.lightCount;
  std::memcpy(setup.lightPos, g_lustre.lightPositions, sizeof setup.lightPos);
  std::memcpy(setup.lightColor, g_lustre.lightColors, sizeof setup.lightColor);
  for (int c = 0; c < 3; ++c) setup.ambient[c] = scene.ambientColor[c];
  std::memcpy(setup.eye, scene.camera.eye, sizeof setup.eye);
  // CLAY squeezes slot 1 into a narrower range: 0 gives 0.3 and 1 gives 0.7.
  setup.kd = style == CLAY ? 0.4f * setup.s[1] + 0.3f : setup.s[1];
  // The override switch sits in slot 4 for PHONG but in slot 7 for BUMP.
  setup.materialOverride = (style == PHONG && setup.s[4] != 0.0f) || (style == BUMP && setup.s[7] != 0.0f);
  const PX_PARAMETERDESC* d = g_parameterDescs[style];
  // Descriptor limits are stored as the bit patterns of floats, hence the conversion.
  setup.override0 = Fraction(setup.s[0], FloatFromBits(d[0].minValue), FloatFromBits(d[0].maxValue));
  setup.override3 = Fraction(setup.s[3], FloatFromBits(d[3].minValue), FloatFromBits(d[3].maxValue));
  // The text "NULL" as map name means no map, so it is compared as a string.
  setup.reflection = IsMetal(style) && g_reflectionOn[style] == 1 && std::strcmp(g_chromeMapName, "NULL") != 0 &&
                     g_chromeImage.pixels;
  setup.bump = style == BUMP && g_bumpMapName[0] && g_bumpImage.pixels;
  setup.metalRgb = MetalBaseRgb(style);
  setup.patternScale = 0.0f;
  if (style == MARBLE || style == WOOD) {
    float box[6];
    SceneBounds(box, list, count);
    setup.patternScale = PatternScale(setup.s[4], style == MARBLE ? 100.0f : 120.0f, box);
  }
  // Without matrices the list stays empty, and ToObjectSpace then returns points unchanged.
  const int primitives = scene.primitiveMatrices ? std::min(scene.primitiveCount, kPxMaxPrimitives) : 0;
  setup.objectInverse.assign(static_cast<size_t>(primitives) * 16, 0.0f);
  for (int j = 0; j < primitives; ++j) vqMatInverse(&setup.objectInverse[j * 16], scene.primitiveMatrices + j * 16);
}

void ToObjectSpace(const ShadeSetup& setup, const float P[3], int j, float out[3]) {
  if (j < 0 || static_cast<size_t>(j) * 16 >= setup.objectInverse.size()) {
    std::memcpy(out, P, 3 * sizeof(float));
    return;
  }
  vqTransformPoint(out, P, &setup.objectInverse[static_cast<size_t>(j) * 16]);
}

void ToLoadSpace(const float Q[3], int j, float out[3]) {
  if (j < 0 || j >= kPxMaxPrimitives) {
    std::memcpy(out, Q, 3 * sizeof(float));
    return;
  }
  vqTransformPoint(out, Q, PrimitiveMatrixTable[j]);
}

// Diffuse and specular come out separately, each clamped to 0..1; alpha is the material's and is
// not clamped. In the pattern branch the pattern replaces material and light colours, and WOOD
// gets no highlight.
void ShadeMaterialPixel(const ShadeSetup& setup, float diffuse[4], float specular[3], const float P[3], float N[3],
                        const VQ_PRIMITIVE& primitive, const float* texture, int sceneNumber) {
  float view[3];
  const LightTerms terms = Geometry(setup, P, N, view);
  const VQ_MATERIAL& m = primitive.material;
  const float* s = setup.s;
  diffuse[3] = m.diffuse[3];
  if (setup.style == MARBLE || setup.style == WOOD) {
    float C[3];
    PatternColour(setup, P, sceneNumber, C);
    for (int c = 0; c < 3; ++c) {
      float d = s[2] * C[c], sp = 0.0f;
      for (int i = 0; i < setup.lightCount; ++i) {
        d += setup.kd * terms.diff[i] * C[c];
        if (setup.style == MARBLE) sp += s[0] * std::pow(terms.highlight[i], s[3]) * C[c];
      }
      diffuse[c] = d;
      specular[c] = sp;
    }
  } else {
    float ms[3] = {m.specular[0], m.specular[1], m.specular[2]};
    float power = m.power;
    if (setup.materialOverride) {
      ms[0] = ms[1] = ms[2] = setup.override0;
      // With power 20 and override3 0.5 the power becomes 30, which slot 3 then scales.
      power = power * (1.0f + setup.override3);
    }
    const float exponent = power * s[3];
    for (int c = 0; c < 3; ++c) {
      float d = s[2] * m.ambient[c] * setup.ambient[c], sp = 0.0f;
      // The texel tints the lit part only; the ambient term above uses the material colour alone.
      const float md = texture ? m.diffuse[c] * texture[c] : m.diffuse[c];
      for (int i = 0; i < setup.lightCount; ++i) {
        d += setup.kd * terms.diff[i] * md * setup.lightColor[i][c];
        sp += s[0] * std::pow(terms.highlight[i], exponent) * ms[c] * setup.lightColor[i][c];
      }
      diffuse[c] = d;
      specular[c] = sp;
    }
  }
  Clamp3(diffuse);
  Clamp3(specular);
}

// One grey factor is summed over the lights and then multiplied by the metal's colour, so the
// lights' own colours play no part.
void ShadeMetalPixel(const ShadeSetup& setup, float colour[4], const float P[3], float N[3], int sceneNumber) {
  float view[3];
  const LightTerms terms = Geometry(setup, P, N, view);
  const float* s = setup.s;
  float e = 1.0f;
  if (setup.reflection) {
    float reflected[4];
    SampleReflectionMap(reflected, view, N, sceneNumber);
    // Only the map's red channel is used, as a strength for the diffuse term; highlights and
    // ambient are not scaled by it.
    e = reflected[0];
  }
  double factor = s[2];
  for (int i = 0; i < setup.lightCount; ++i) factor += s[1] * terms.diff[i] * e + s[0] * std::pow(terms.highlight[i], s[3]);
  for (int c = 0; c < 3; ++c) colour[c] = ClampFloat(static_cast<float>(factor * setup.metalRgb[c]), 0.0f, 1.0f);
  colour[3] = 1.0f;
}

void SampleReflectionMap(float colour[4], const float v[3], const float N[3], int sceneNumber) {
  // Without a usable map the result is opaque black.
  colour[0] = colour[1] = colour[2] = 0.0f;
  colour[3] = 1.0f;
  const MapImage& map = g_chromeImage;
  if (!map.pixels || map.width <= 0 || map.height <= 0) return;
  float n[3] = {N[0], N[1], N[2]};
  if (sceneNumber >= 0 && sceneNumber < kPxMaxPrimitives) vqTransformPoint(n, N, PrimitiveRotationTable[sceneNumber]);
  float r[3];
  for (int c = 0; c < 3; ++c) r[c] = 2.0f * n[c] - v[c];
  Normalise(r);
  // The centre of the map stands for direction 0. With width 256, r[0] = 0.5 gives column 192, and
  // r[0] = 1 gives 256, which is clamped to 255.
  const int hw = map.width / 2, hh = map.height / 2;
  const int column = std::min(std::max(hw + TruncToInt(hw * r[0]), 0), map.width - 1);
  const int row = std::min(std::max(hh + TruncToInt(hh * r[2]), 0), map.height - 1);
  const uint8_t* texel = map.pixels + (static_cast<size_t>(row) * map.width + column) * 4;
  // Texels are stored blue first, so red is byte 2.
  colour[0] = texel[2] / 255.0f;
  colour[1] = texel[1] / 255.0f;
  colour[2] = texel[0] / 255.0f;
}

int BumpHeightDelta(const float q[3], float tiling) {
  const MapImage& map = g_bumpImage;
  if (!map.pixels || map.width < 2 || map.height < 2) return 0;
  const float r = std::sqrt(Dot(q, q));
  // Written as a negation so that NaN is rejected along with zero.
  if (!(r > 0.0f) || !std::isfinite(r)) return 0;
  const float phi = std::acos(ClampFloat(q[2] / r, -1.0f, 1.0f));
  const float sinPhi = std::sin(phi);
  if (sinPhi == 0.0f || (q[0] == 0.0f && q[1] == 0.0f)) return 0;  // on the axis the longitude is undefined
  float theta = std::acos(ClampFloat((q[0] / r) / sinPhi, -1.0f, 1.0f));
  // acos covers only half a turn; a negative y selects the other half, pi..2 pi.
  if (q[1] < 0.0f) theta = 6.2831853f - theta;
  // The factors are 1/(2 pi) and 1/pi, so each coordinate runs over 0..tiling.
  const double u = theta * 0.15915494327375637 * tiling, v = phi * 0.31830988654751274 * tiling;
  if (!std::isfinite(u) || !std::isfinite(v)) return 0;
  // The fraction is below 1, so scaling by width - 1 leaves room for the neighbour at column + 1:
  // width 256 and u = 2.5 give column 127.
  const int column = static_cast<int>((u - std::floor(u)) * (map.width - 1));
  const int row = static_cast<int>((v - std::floor(v)) * (map.height - 1));
  if (column < 0 || row < 0 || column + 1 >= map.width || row + 1 >= map.height) return 0;
  auto blue = [&](int x, int y) { return static_cast<int>(map.pixels[4 * (x + static_cast<size_t>(map.width) * y)]); };
  return blue(column + 1, row + 1) - blue(column, row);
}

void BumpNormal(const ShadeSetup& setup, const float P[3], float N[3]) {
  if (!setup.bump) return;
  float q[3];
  ToObjectSpace(setup, P, 0, q);
  // A height difference of 51 with slot 4 at 0.5 gives 0.1. The same amount goes to all three
  // components, so N leans towards or away from the (1, 1, 1) diagonal.
  const float b = static_cast<float>(BumpHeightDelta(q, setup.s[5])) / 255.0f * setup.s[4];
  for (int c = 0; c < 3; ++c) N[c] += b;
  Normalise(N);
}
