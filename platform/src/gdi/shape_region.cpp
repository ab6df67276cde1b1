#include "shape_region.h"

#include <algorithm>
#include <cmath>

namespace platform::gdi {
namespace {

RECT Normalized(const RECT& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

// Half-width of an ellipse of radii (a, b) at vertical distance dy from its centre.
double HalfWidth(double a, double b, double dy) {
  double t = 1.0 - (dy * dy) / (b * b);
  return t > 0 ? a * std::sqrt(t) : -1.0;
}

}  // namespace

Region EllipseRegion(const RECT& box) { return RoundRectRegion(box, box.right - box.left, box.bottom - box.top); }

Region RoundRectRegion(const RECT& rawBox, int cornerWidth, int cornerHeight) {
  RECT box = Normalized(rawBox);
  Region result;
  int width = box.right - box.left, height = box.bottom - box.top;
  if (width <= 0 || height <= 0) return result;
  double a = std::min(std::abs(cornerWidth), width) / 2.0, b = std::min(std::abs(cornerHeight), height) / 2.0;
  if (a < 0.5 || b < 0.5) return Region(box);
  double top = box.top + b, bottom = box.bottom - b;  // centre rows of the corner ellipses
  for (int y = box.top; y < box.bottom; ++y) {
    double yc = y + 0.5;
    double inset = 0;
    if (yc < top) inset = a - HalfWidth(a, b, top - yc);
    else if (yc > bottom) inset = a - HalfWidth(a, b, yc - bottom);
    if (inset > a) continue;  // a row outside the corner curves
    LONG left = static_cast<LONG>(std::lround(box.left + inset));
    LONG right = static_cast<LONG>(std::lround(box.right - inset));
    if (left < right) result.unite({left, y, right, y + 1});
  }
  return result;
}

Region PolygonRegion(const POINT* points, int count, int fillMode) {
  Region result;
  if (!points || count < 3) return result;
  LONG top = points[0].y, bottom = points[0].y;
  for (int i = 1; i < count; ++i) {
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  struct Crossing {
    double x;
    int winding;
  };
  std::vector<Crossing> crossings;
  for (LONG y = top; y < bottom; ++y) {
    double yc = y + 0.5;
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const POINT& p = points[i];
      const POINT& q = points[(i + 1) % count];
      if (p.y == q.y) continue;
      bool down = q.y > p.y;
      double y0 = down ? p.y : q.y, y1 = down ? q.y : p.y;
      if (yc < y0 || yc >= y1) continue;
      double x = p.x + (yc - p.y) * static_cast<double>(q.x - p.x) / (q.y - p.y);
      crossings.push_back({x, down ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
    int winding = 0;
    for (size_t k = 0; k + 1 < crossings.size(); ++k) {
      winding += fillMode == WINDING ? crossings[k].winding : 1;
      bool inside = fillMode == WINDING ? winding != 0 : (winding & 1) != 0;
      if (!inside) continue;
      // Pixels whose centres lie between the two crossings.
      LONG left = static_cast<LONG>(std::ceil(crossings[k].x - 0.5));
      LONG right = static_cast<LONG>(std::ceil(crossings[k + 1].x - 0.5));
      if (left < right) result.unite({left, y, right, y + 1});
    }
  }
  return result;
}

}  // namespace platform::gdi
