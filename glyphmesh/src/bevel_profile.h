// The cross-section of the extruded glyph's side for each of the twelve profile styles.
#pragma once

#include <cstdint>

namespace glyphmesh {

struct BevelProfile {
  static constexpr int kMaxPoints = 50;

  int32_t style = 0;
  int32_t pointCount = 0;
  // Per point: 0, the offset r along the outline's offset vector, the depth position z.
  float profilePoints[kMaxPoints][3] = {};
  // Flag m: the joint between point m and point m + 1 (wrapping) is smoothed.
  int32_t smoothFlags[kMaxPoints] = {};
  int32_t smoothness = 0;
  double width = 0;  // twice the bevel width
  double depth = 0;

  // Fills the points and flags for `style`; styles and smoothness outside the ranges the
  // profile can hold are clamped into them.
  void Build(int32_t style);
  // True for the tube styles, which have no caps.
  static bool IsTube(int32_t style) { return style == 10 || style == 11; }

 private:
  void Append(double r, double z, int copies = 1);
  void BuildTable(int32_t style);
  void BuildCurved(double radius);
  void BuildTube(double radius);
  void BuildDiamond(double radius);
};

}  // namespace glyphmesh
