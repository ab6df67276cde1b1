// Orientation and in-circle tests that are exact for any float input: a floating-point
// evaluation with a proven error bound, and exact expansion arithmetic when the bound
// cannot decide the sign.
#pragma once

#include <cmath>

namespace glyphmesh {

// The exact evaluations, for when the error bound of the fast one cannot decide the sign.
double Orient2dExact(double ax, double ay, double bx, double by, double cx, double cy);
double InCircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy);

constexpr double kPredicateEpsilon = 0x1p-53;
constexpr double kOrientBound = (3.0 + 16.0 * kPredicateEpsilon) * kPredicateEpsilon;
constexpr double kInCircleBound = (10.0 + 96.0 * kPredicateEpsilon) * kPredicateEpsilon;

// The fast paths are inline: the triangulator's walks and inside tests call them in their
// innermost loops, and the exact fallback is rare.

// > 0 when a, b, c turn counter-clockwise (x to the right, y up), < 0 clockwise, 0 collinear.
inline double Orient2d(double ax, double ay, double bx, double by, double cx, double cy) {
  const double left = (ax - cx) * (by - cy);
  const double right = (ay - cy) * (bx - cx);
  const double det = left - right;
  const double bound = kOrientBound * (std::fabs(left) + std::fabs(right));
  if (det > bound || -det > bound) return det;
  return Orient2dExact(ax, ay, bx, by, cx, cy);
}

// > 0 when d lies inside the circle through a, b, c given counter-clockwise, < 0 outside,
// 0 on it (the sign flips for a clockwise a, b, c).
inline double InCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
  const double adx = ax - dx, ady = ay - dy, bdx = bx - dx, bdy = by - dy, cdx = cx - dx, cdy = cy - dy;
  const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy, cdxady = cdx * ady, adxcdy = adx * cdy;
  const double adxbdy = adx * bdy, bdxady = bdx * ady;
  const double alift = adx * adx + ady * ady, blift = bdx * bdx + bdy * bdy, clift = cdx * cdx + cdy * cdy;
  const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
  const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                           (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                           (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
  const double bound = kInCircleBound * permanent;
  if (det > bound || -det > bound) return det;
  return InCircleExact(ax, ay, bx, by, cx, cy, dx, dy);
}

}  // namespace glyphmesh
