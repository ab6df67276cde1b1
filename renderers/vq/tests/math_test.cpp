#include <cmath>

#include "kit_fixture.h"

namespace {

void ExpectMatrixNear(const float* got, const float* want, float tolerance = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "element " << i;
}

TEST(VectorMath, Basics) {
  const float a[3] = {1, 2, 3}, b[3] = {4, -5, 6};
  float out[3];
  vqVecSub(out, a, b);
  EXPECT_EQ(out[0], -3);
  EXPECT_EQ(out[1], 7);
  EXPECT_EQ(out[2], -3);
  vqVecAdd(out, a, b);
  EXPECT_EQ(out[1], -3);
  vqVecCross(out, a, b);
  EXPECT_EQ(out[0], 2 * 6 - 3 * -5);
  EXPECT_EQ(out[1], 3 * 4 - 1 * 6);
  EXPECT_EQ(out[2], 1 * -5 - 2 * 4);
  const float x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  vqVecCross(out, x, y);
  EXPECT_EQ(out[2], 1);
  EXPECT_DOUBLE_EQ(vqVecDistance(a, b), std::sqrt(9.0 + 49.0 + 9.0));
}

TEST(VectorMath, TransformPoint) {
  float identity[16], projection[16];
  vqMatIdentity(identity);
  BuildProjectionMatrix(1.0f, 101.0f, 1.5707964f, 1.0f, projection);
  const struct {
    const char* name;
    const float* matrix;
    float in[3];
    float w;
    float out[3];
  } cases[] = {
      {"identity", identity, {3, -4, 5}, 1.0f, {3, -4, 5}},
      // m23 = 1: divided by z and returning z.
      {"projection", projection, {2, 4, 2}, 2.0f, {2 / std::tan(0.7853982f) / 2, 4 / std::tan(0.7853982f) / 2,
                                                      (101.0f / 100.0f * 2 - 101.0f / 100.0f) / 2}},
      // w = 0 stays undivided.
      {"w zero", projection, {3, 1, 0}, 0.0f, {3 / std::tan(0.7853982f), 1 / std::tan(0.7853982f), -101.0f / 100.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float out[3];
    EXPECT_FLOAT_EQ(vqTransformPoint(out, c.in, c.matrix), c.w);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.out[i], 1e-5f);
  }
  float translate[16];
  vqMatIdentity(translate);
  translate[12] = 10;
  translate[14] = -2;
  const float p[3] = {1, 1, 1};
  float out[3];
  EXPECT_EQ(vqTransformPoint(out, p, translate), 1.0f);
  EXPECT_EQ(out[0], 11);
  EXPECT_EQ(out[2], -1);
}

TEST(MatrixMath, MultiplyMayAlias) {
  float a[16], b[16], separate[16];
  for (int i = 0; i < 16; ++i) {
    a[i] = static_cast<float>(i + 1);
    b[i] = static_cast<float>((i * 7) % 5 - 2);
  }
  vqMatMultiply(separate, a, b);
  EXPECT_EQ(separate[0 * 4 + 0], 1 * b[0] + 2 * b[4] + 3 * b[8] + 4 * b[12]);
  float left[16], right[16];
  std::copy(a, a + 16, left);
  vqMatMultiply(left, left, b);
  std::copy(b, b + 16, right);
  vqMatMultiply(right, a, right);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(left[i], separate[i]);
    EXPECT_EQ(right[i], separate[i]);
  }
}

TEST(MatrixMath, InverseWithPivoting) {
  // First column (0, 2, 0, 0): rows 0 and 1 must be swapped before eliminating.
  const float m[16] = {0, 1, 0, 0,  //
                       2, 0, 0, 0,  //
                       0, 0, 4, 0,  //
                       1, 2, 3, 1};
  float inv[16], product[16], identity[16];
  vqMatInverse(inv, m);
  const float expected[16] = {0, 0.5f, 0, 0, 1, 0, 0, 0, 0, 0, 0.25f, 0, -2, -0.5f, -0.75f, 1};
  ExpectMatrixNear(inv, expected);
  vqMatMultiply(product, m, inv);
  vqMatIdentity(identity);
  ExpectMatrixNear(product, identity);

  const float general[16] = {2, -1, 0, 0, 1, 3, 2, 0, 0, 1, 1, 0, 5, -2, 7, 1};
  vqMatInverse(inv, general);
  vqMatMultiply(product, inv, general);
  ExpectMatrixNear(product, identity);

  const float singular[16] = {1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  vqMatInverse(inv, singular);
  bool allFinite = true;
  for (float v : inv) allFinite = allFinite && std::isfinite(v);
  EXPECT_FALSE(allFinite);
}

TEST(MatrixMath, Orthonormalize) {
  const float c = std::cos(0.5f), s = std::sin(0.5f);
  const struct {
    const char* name;
    float in[16];
    float out[16];
  } cases[] = {
      {"scale", {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
      {"mirror", {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
       {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}},
      {"scaled rotation with translation",
       {2 * c, 2 * s, 0, 0, -3 * s, 3 * c, 0, 0, 0, 0, 5, 0, 7, 8, 9, 1},
       {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
      {"skewed rows", {1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
       {0.70710677f, 0.70710677f, 0, 0, -0.70710677f, 0.70710677f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    float out[16];
    vqOrthonormalize(t.in, out);
    ExpectMatrixNear(out, t.out);
  }
}

}  // namespace
