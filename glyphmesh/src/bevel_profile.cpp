#include "bevel_profile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "glyph_settings.h"

namespace glyphmesh {
namespace {

// A profile point of the straight styles: r = ra A, z = za A + zd D, stored `copies` times.
struct TablePoint {
  double ra, za, zd;
  int copies;
};

struct StyleTable {
  int32_t style;
  int count;
  TablePoint points[8];
  int smooth[5];  // flag indices that are set; -1 ends the list
};

constexpr double k1_3 = 1.0 / 3, k2_3 = 2.0 / 3, k1_9 = 1.0 / 9, k2_9 = 2.0 / 9, k7_9 = 7.0 / 9;

constexpr StyleTable kStraightStyles[] = {
    {0, 4, {{0, 0, 0, 1}, {1, -1, 0, 2}, {1, 1, -1, 2}, {0, 0, -1, 1}}, {-1}},
    {1, 2, {{0, 0, 0, 1}, {0, 0, -1, 1}}, {-1}},
    {2, 5, {{0, 0, 0, 1}, {k1_3, 0, 0.2, 2}, {k2_3, 0, 0.2, 2}, {1, 0, -1, 2}, {0, 0, -1, 1}}, {-1}},
    {3, 3, {{0, 0, 0, 1}, {1, 0, -0.5, 2}, {0, 0, -1, 1}}, {-1}},
    {6, 6, {{0, 0, 0, 1}, {0.25, 0, -k2_9, 2}, {1, 0, -k1_3, 2}, {1, 0, -k2_3, 2}, {0.25, 0, -k7_9, 2}, {0, 0, -1, 1}},
     {-1}},
    {7, 7, {{0, 0, 0, 1}, {k1_9, 0, -0.25, 2}, {k1_3, 0, -0.5, 2}, {k2_3, 0, -k2_3, 2}, {1, 0, -0.75, 2}, {1, 0, -1, 2},
            {0, 0, -1, 1}},
     {1, 3, 5, -1}},
    {8, 8, {{0, 0, 0, 1}, {0, 0, -0.2, 2}, {0.5, 0, -0.2, 2}, {1, 0, -0.4, 2}, {1, 0, -0.6, 2}, {0.5, 0, -0.8, 2},
            {0, 0, -0.8, 2}, {0, 0, -1, 1}},
     {3, 5, 7, 9, -1}},
    {9, 6, {{0, 0, 0, 1}, {0.25, 0, 0.2, 2}, {0.75, 0, 0.2, 2}, {1, 0, 0, 2}, {1, 0, -1, 2}, {0, 0, -1, 1}}, {1, 3, 5, -1}},
};

constexpr double kHalfTurn = 3.1415926;
constexpr double kFullTurnStep = 6.2831852;
constexpr double kFullTurnEnd = 6.28318;

}  // namespace

void BevelProfile::Append(double r, double z, int copies) {
  for (int i = 0; i < copies && pointCount < kMaxPoints; ++i) {
    profilePoints[pointCount][0] = 0;
    profilePoints[pointCount][1] = float(r);
    profilePoints[pointCount][2] = float(z);
    ++pointCount;
  }
}

void BevelProfile::BuildTable(int32_t s) {
  const double a = 0.3 * width;
  for (const StyleTable& table : kStraightStyles) {
    if (table.style != s) continue;
    for (int i = 0; i < table.count; ++i) {
      const TablePoint& p = table.points[i];
      Append(p.ra * a, p.za * a + p.zd * depth, p.copies);
    }
    for (int flag : table.smooth) {
      if (flag < 0) break;
      smoothFlags[flag] = 1;
    }
  }
}

void BevelProfile::BuildCurved(double radius) {
  Append(0, 0);
  const int n = 2 * smoothness + 4;
  const double step = kHalfTurn / n;
  for (double theta = step; theta < kHalfTurn; theta += step) {
    Append(radius * std::sin(theta), (depth / 2) * (std::cos(theta) - 1), 2);
  }
  Append(0, -depth);
  for (int m = 1; m + 1 < pointCount; ++m) smoothFlags[m] = m % 2;
}

void BevelProfile::BuildTube(double radius) {
  Append(0, radius);
  const int n = 2 * smoothness + 4;
  const double step = kFullTurnStep / n;
  for (double theta = step; theta < kFullTurnEnd; theta += step) {
    Append(radius * std::sin(theta), radius * std::cos(theta), 2);
  }
  Append(0, radius);
  for (int m = 0; m < pointCount; ++m) smoothFlags[m] = m % 2;
}

void BevelProfile::BuildDiamond(double radius) {
  Append(-radius, 0);
  Append(0, radius, 2);
  Append(radius, 0, 2);
  Append(0, -radius, 2);
  Append(-radius, 0);
}

void BevelProfile::Build(int32_t requested) {
  style = std::clamp(requested, 0, kLastProfileStyle);
  smoothness = std::clamp(smoothness, 0, kMaxSmoothness);
  pointCount = 0;
  std::memset(profilePoints, 0, sizeof profilePoints);
  std::memset(smoothFlags, 0, sizeof smoothFlags);
  const double a = 0.3 * width;
  const double tubeRadius = (width * 0.5 - 0.1) * 0.25 + 0.1;
  switch (style) {
    case 4:
      BuildCurved(a);
      break;
    case 5:
      BuildCurved(a + 0.1);
      break;
    case 10:
      BuildTube(tubeRadius);
      break;
    case 11:
      BuildDiamond(tubeRadius);
      break;
    default:
      BuildTable(style);
      break;
  }
}

}  // namespace glyphmesh
