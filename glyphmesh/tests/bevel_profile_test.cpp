#include <gtest/gtest.h>

#include <cmath>

#include "bevel_profile.h"

namespace glyphmesh {
namespace {

BevelProfile Build(int style, int smoothness, double width = 0.1, double depth = 0.7) {
  BevelProfile p;
  p.smoothness = smoothness;
  p.width = width;
  p.depth = depth;
  p.Build(style);
  return p;
}

TEST(BevelProfile, PointCountsOfEveryStyleForSmoothnessZeroToFour) {
  // Rows: style; columns: smoothness 0 to 4.
  const int counts[12][5] = {
      {6, 6, 6, 6, 6},      {2, 2, 2, 2, 2},      {8, 8, 8, 8, 8},      {4, 4, 4, 4, 4},
      {8, 12, 18, 22, 24},  {8, 12, 18, 22, 24},  {10, 10, 10, 10, 10}, {12, 12, 12, 12, 12},
      {14, 14, 14, 14, 14}, {10, 10, 10, 10, 10}, {8, 12, 16, 20, 24},  {8, 8, 8, 8, 8},
  };
  for (int style = 0; style < 12; ++style) {
    for (int s = 0; s <= 4; ++s) {
      EXPECT_EQ(Build(style, s).pointCount, counts[style][s]) << "style " << style << " smoothness " << s;
    }
  }
}

TEST(BevelProfile, OutOfRangeStyleAndSmoothnessAreClamped) {
  struct Case {
    int style, smoothness, expectStyle, expectCount;
  } const cases[] = {
      {-3, 2, 0, 6}, {12, 2, 11, 8}, {1000, 0, 11, 8}, {5, -4, 5, 8}, {10, 11, 10, 48}, {4, 1 << 30, 4, 50},
  };
  for (const Case& c : cases) {
    const BevelProfile p = Build(c.style, c.smoothness);
    EXPECT_EQ(p.style, c.expectStyle);
    EXPECT_EQ(p.pointCount, c.expectCount) << c.style << "/" << c.smoothness;
    EXPECT_LE(p.pointCount, BevelProfile::kMaxPoints);
  }
}

TEST(BevelProfile, StraightStylesScaleWithWidthAndDepth) {
  // Style 0 with bevel width 0.05: the chamfer reaches 0.03 out and 0.03 deep.
  const BevelProfile p = Build(0, 0, 0.1, 0.7);
  const float expected[6][2] = {{0, 0}, {0.03f, -0.03f}, {0.03f, -0.03f}, {0.03f, -0.67f}, {0.03f, -0.67f}, {0, -0.7f}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(p.profilePoints[i][1], expected[i][0], 1e-6);
    EXPECT_NEAR(p.profilePoints[i][2], expected[i][1], 1e-6);
  }
  const BevelProfile eight = Build(8, 0, 0.1, 1.0);
  EXPECT_NEAR(eight.profilePoints[5][1], 0.03, 1e-6);
  EXPECT_NEAR(eight.profilePoints[5][2], -0.4, 1e-6);
  for (int m = 0; m < eight.pointCount; ++m) EXPECT_EQ(eight.smoothFlags[m], m == 3 || m == 5 || m == 7 || m == 9);
}

TEST(BevelProfile, CurvedAndTubeStyles) {
  const BevelProfile five = Build(5, 2, 0.1, 0.7);
  EXPECT_EQ(five.smoothFlags[0], 0);
  EXPECT_EQ(five.smoothFlags[five.pointCount - 1], 0);
  for (int m = 1; m + 1 < five.pointCount; ++m) EXPECT_EQ(five.smoothFlags[m], m % 2);
  EXPECT_FLOAT_EQ(five.profilePoints[five.pointCount - 1][2], -0.7f);
  // The widest point of style 5 lies near A + 0.1 out at half depth.
  float widest = 0;
  for (int m = 0; m < five.pointCount; ++m) widest = std::max(widest, five.profilePoints[m][1]);
  EXPECT_NEAR(widest, 0.13, 1e-3);

  const BevelProfile tube = Build(10, 2, 0.1);
  EXPECT_EQ(tube.pointCount, 16);
  for (int m = 0; m < tube.pointCount; ++m) EXPECT_EQ(tube.smoothFlags[m], m % 2);
  const double r = (0.1 * 0.5 - 0.1) * 0.25 + 0.1;
  for (int m = 0; m < tube.pointCount; ++m) {
    EXPECT_NEAR(std::hypot(tube.profilePoints[m][1], tube.profilePoints[m][2]), r, 1e-6);
  }
  EXPECT_TRUE(BevelProfile::IsTube(10));
  EXPECT_TRUE(BevelProfile::IsTube(11));
  EXPECT_FALSE(BevelProfile::IsTube(5));
}

}  // namespace
}  // namespace glyphmesh
