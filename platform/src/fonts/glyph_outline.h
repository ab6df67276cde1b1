// A glyph's outline in device units and its GetGlyphOutline forms.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi_text.h"

namespace platform::fonts {

// TrueType outline points: x to the right, y up, origin at the glyph origin on the baseline.
struct GlyphOutline {
  struct Point {
    double x;
    double y;
    bool onCurve;
  };
  std::vector<Point> points;
  std::vector<int> contourEnds;  // index of the last point of each contour

  bool empty() const { return points.empty(); }
  // x' = eM11 x + eM21 y, y' = eM12 x + eM22 y.
  void transform(const MAT2& matrix);
};

double FixedToDouble(FIXED value);
FIXED FixedFromDouble(double value);

// Records in the TTPOLYGONHEADER / TTPOLYCURVE layout: per contour a header starting at its
// first on-curve point (or the midpoint of its last and first points when it has none),
// then one TT_PRIM_LINE record per run of on-curve points and one TT_PRIM_QSPLINE record per
// run of off-curve points followed by the on-curve point that ends it. With `bezier` each
// quadratic run becomes one TT_PRIM_CSPLINE record of three points per curve piece.
std::vector<uint8_t> SerializeOutline(const GlyphOutline& outline, bool bezier);

// Black box (whole device units around the points, at least 1 x 1) and origin; an empty
// outline gives a 1 x 1 box at the origin.
void BlackBox(const GlyphOutline& outline, GLYPHMETRICS& metrics);

}  // namespace platform::fonts
