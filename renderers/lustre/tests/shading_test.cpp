// The shading routines in this process (not through the plug-in): colour matching, noise,
// patterns, the bump tilt and the material override.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "colour_matching.h"
#include "lustre_state.h"
#include "material_shading.h"
#include "noise.h"
#include "renderer_common/param_value.h"

namespace {

TEST(ColourMatching, ConstantSpectrumIsTheEqualEnergyWhite) {
  ASSERT_TRUE(BuildColourMatchingTables());
  ASSERT_TRUE(BuildColourMatchingTables());  // a second start replaces the tables
  // X, Y and Z of a flat spectrum of 1 through the typed observer: each within 0.002 of 1.
  double bands[kBandCount];
  for (double& b : bands) b = 1.0;
  double rgb[4];
  SpectrumToRgb(bands, rgb);
  // Invert the fixed matrix numerically to get XYZ back from RGB.
  const double m[3][3] = {{2.050733032, -0.5758443565, -0.3447671669}, {-1.0356966, 1.9394687, 0.0421448},
                          {0.00120298, -0.16420677, 1.06884775}};
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  auto cofactor = [&](int r, int c) {
    const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
    return m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1];
  };
  for (int row = 0; row < 3; ++row) {
    double xyz = 0;
    for (int k = 0; k < 3; ++k) xyz += cofactor(k, row) / det * rgb[k];
    EXPECT_NEAR(xyz, 1.0, 0.002) << "XYZ component " << row;
  }
  EXPECT_EQ(rgb[3], 1.0);
  // The metals' per-start conversion is the 401-sample path of their bands, scaled linearly.
  for (int style : {GOLD, SILVER, COPPER}) {
    double metal[kBandCount], direct[4];
    for (int j = 0; j < kBandCount; ++j) metal[j] = 0.37 * MetalBand(style, j);
    SpectrumToRgb(metal, direct);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(0.37 * MetalBaseRgb(style)[c], direct[c], 1e-12);
  }
  FreeColourMatchingTables();
}

TEST(Noise, ZeroAtLatticePointsAndBounded) {
  for (float x : {0.0f, 1.0f, -3.0f, 17.0f}) {
    const float p[3] = {x, 2.0f, -5.0f};
    EXPECT_EQ(GradientNoise3(p), 0.0);
  }
  double lo = 0, hi = 0;
  for (int i = 0; i < 2000; ++i) {
    const float p[3] = {i * 0.137f, i * 0.071f, i * 0.29f};
    const double n = GradientNoise3(p);
    lo = std::min(lo, n);
    hi = std::max(hi, n);
  }
  EXPECT_GT(hi, 0.2);
  EXPECT_LT(lo, -0.2);
  EXPECT_LE(hi, 1.1);
  EXPECT_GE(lo, -1.1);
}

TEST(Patterns, WoodAtScaleZeroIsTheLightColourAndMarbleEndsAtItsKnots) {
  const float q[3] = {0.3f, 4.1f, -2.2f};
  float rgb[3];
  WoodColour(q, 0.0f, rgb);
  EXPECT_NEAR(rgb[0], 0.796f, 1e-6);
  EXPECT_NEAR(rgb[1], 0.7607f, 1e-6);
  EXPECT_NEAR(rgb[2], 0.6274f, 1e-6);
  // At scale 0 the four main octaves sample the lattice point 0: sum = 0.5 + 0.25 + 0.125 +
  // 0.0625 = 0.9375 plus a small last octave, inside the spline's range.
  const float zero[3] = {0, 0, 0};
  MarbleColour(zero, 0.0f, rgb);
  // t = 0.9375 x 4 - 3 = 0.75: span 7, u 0.5, halfway between knots 8 and 9 of a symmetric
  // neighbourhood: red (0.15 + 0.10) / 2, blue (0.26 + 0.20) / 2.
  EXPECT_NEAR(rgb[0], 0.125f, 1e-5);
  EXPECT_NEAR(rgb[2], 0.23f, 1e-5);
  const float box[6] = {1, 1, 1, 1, 1, 1};
  EXPECT_EQ(PatternScale(0.5f, 100.0f, box), 0.0f);  // no extent: no NaN
  const float real[6] = {2, 1, 1, -2, -1, -1};
  EXPECT_FLOAT_EQ(PatternScale(0.5f, 100.0f, real), 12.5f);
}

class BumpTest : public ::testing::Test {
 protected:
  void SetMap(int width, int height) {
    texels_.assign(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) texels_[(static_cast<size_t>(y) * width + x) * 4] = static_cast<uint8_t>(x * 16 + y);
    g_bumpImage = {texels_.data(), width, height, 32};
  }
  void TearDown() override { g_bumpImage = {}; }
  std::vector<uint8_t> texels_;
};

TEST_F(BumpTest, HeightDeltaEdgeCasesGiveZero) {
  SetMap(8, 8);
  const float origin[3] = {0, 0, 0}, pole[3] = {0, 0, 2}, south[3] = {0, 0, -3};
  EXPECT_EQ(BumpHeightDelta(origin, 1.0f), 0);
  EXPECT_EQ(BumpHeightDelta(pole, 1.0f), 0);
  EXPECT_EQ(BumpHeightDelta(south, 1.0f), 0);
  const float side[3] = {1, 0.5f, 0.2f};
  EXPECT_EQ(BumpHeightDelta(side, 1.0f), 17);  // one column and one row further: +16 + 1
  // Negative tiling stays inside the map.
  EXPECT_EQ(BumpHeightDelta(side, -2.3f), 17);
  SetMap(1, 8);
  EXPECT_EQ(BumpHeightDelta(side, 1.0f), 0);
}

TEST(MaterialShading, OverrideWithoutARangeAndDegenerateInputsStayFinite) {
  ShadeSetup setup{};
  setup.style = PHONG;
  const float s[8] = {0.5f, 0.8f, 0.3f, 1.0f, 1.0f, 0, 0, 0};
  std::memcpy(setup.s, s, sizeof s);
  setup.kd = 0.8f;
  setup.lightCount = 1;
  setup.lightColor[0][0] = setup.lightColor[0][1] = setup.lightColor[0][2] = 1;
  setup.eye[2] = -10;
  setup.materialOverride = true;
  setup.override0 = 0.0f;  // Max = Min gives 0
  VQ_PRIMITIVE primitive{};
  primitive.material.diffuse[0] = 1;
  primitive.material.diffuse[3] = 1;
  primitive.material.power = 10;
  const float P[3] = {0, 0, 0};
  float N[3] = {0, 0, 0};  // a zero normal stays zero
  float diffuse[4], specular[3];
  ShadeMaterialPixel(setup, diffuse, specular, P, N, primitive, nullptr, 0);
  for (int c = 0; c < 3; ++c) {
    EXPECT_TRUE(std::isfinite(diffuse[c]));
    EXPECT_EQ(specular[c], 0.0f);
  }
  EXPECT_EQ(ClampFloat(2.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(ClampFloat(-2.0f, 0.0f, 1.0f), 0.0f);
}

}  // namespace
