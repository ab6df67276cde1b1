#include "predicates.h"

#include <cmath>
#include <vector>

namespace glyphmesh {
namespace {

constexpr double kEpsilon = 0x1p-53;
constexpr double kOrientBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
constexpr double kInCircleBound = (10.0 + 96.0 * kEpsilon) * kEpsilon;

// A number as a sum of non-overlapping doubles, smallest first (zeros removed).
using Expansion = std::vector<double>;

void TwoSum(double a, double b, double& x, double& y) {
  x = a + b;
  const double bv = x - a;
  const double av = x - bv;
  y = (a - av) + (b - bv);
}

void TwoProduct(double a, double b, double& x, double& y) {
  x = a * b;
  y = std::fma(a, b, -x);
}

Expansion Difference(double a, double b) {
  double x, y;
  TwoSum(a, -b, x, y);
  Expansion e;
  if (y != 0) e.push_back(y);
  if (x != 0) e.push_back(x);
  return e;
}

// Adds the double b to the expansion e.
Expansion Grow(const Expansion& e, double b) {
  Expansion out;
  double q = b;
  for (double c : e) {
    double sum, err;
    TwoSum(q, c, sum, err);
    if (err != 0) out.push_back(err);
    q = sum;
  }
  if (q != 0) out.push_back(q);
  return out;
}

Expansion Sum(const Expansion& e, const Expansion& f) {
  Expansion out = e;
  for (double c : f) out = Grow(out, c);
  return out;
}

Expansion ScaleBy(const Expansion& e, double b) {
  Expansion out;
  for (double c : e) {
    double product, err;
    TwoProduct(c, b, product, err);
    out = Grow(out, err);
    out = Grow(out, product);
  }
  return out;
}

Expansion Product(const Expansion& e, const Expansion& f) {
  Expansion out;
  for (double c : f) out = Sum(out, ScaleBy(e, c));
  return out;
}

Expansion Negate(Expansion e) {
  for (double& c : e) c = -c;
  return e;
}

double SignOf(const Expansion& e) { return e.empty() ? 0.0 : e.back(); }

double Orient2dExact(double ax, double ay, double bx, double by, double cx, double cy) {
  const Expansion acx = Difference(ax, cx), acy = Difference(ay, cy);
  const Expansion bcx = Difference(bx, cx), bcy = Difference(by, cy);
  return SignOf(Sum(Product(acx, bcy), Negate(Product(acy, bcx))));
}

double InCircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
  const Expansion adx = Difference(ax, dx), ady = Difference(ay, dy);
  const Expansion bdx = Difference(bx, dx), bdy = Difference(by, dy);
  const Expansion cdx = Difference(cx, dx), cdy = Difference(cy, dy);
  const Expansion alift = Sum(Product(adx, adx), Product(ady, ady));
  const Expansion blift = Sum(Product(bdx, bdx), Product(bdy, bdy));
  const Expansion clift = Sum(Product(cdx, cdx), Product(cdy, cdy));
  const Expansion bc = Sum(Product(bdx, cdy), Negate(Product(cdx, bdy)));
  const Expansion ca = Sum(Product(cdx, ady), Negate(Product(adx, cdy)));
  const Expansion ab = Sum(Product(adx, bdy), Negate(Product(bdx, ady)));
  return SignOf(Sum(Sum(Product(alift, bc), Product(blift, ca)), Product(clift, ab)));
}

}  // namespace

double Orient2d(double ax, double ay, double bx, double by, double cx, double cy) {
  const double left = (ax - cx) * (by - cy);
  const double right = (ay - cy) * (bx - cx);
  const double det = left - right;
  const double bound = kOrientBound * (std::fabs(left) + std::fabs(right));
  if (det > bound || -det > bound) return det;
  return Orient2dExact(ax, ay, bx, by, cx, cy);
}

double InCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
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
