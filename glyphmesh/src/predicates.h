// Orientation and in-circle tests that are exact for any float input: a floating-point
// evaluation with a proven error bound, and exact expansion arithmetic when the bound
// cannot decide the sign.
#pragma once

namespace glyphmesh {

// > 0 when a, b, c turn counter-clockwise (x to the right, y up), < 0 clockwise, 0 collinear.
double Orient2d(double ax, double ay, double bx, double by, double cx, double cy);
// > 0 when d lies inside the circle through a, b, c given counter-clockwise, < 0 outside,
// 0 on it (the sign flips for a clockwise a, b, c).
double InCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy);

}  // namespace glyphmesh
