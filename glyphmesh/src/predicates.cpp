#include "predicates.h"

#include <cmath>
#include <vector>

namespace glyphmesh {
namespace {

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

}  // namespace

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

}  // namespace glyphmesh
