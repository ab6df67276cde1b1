#include "geometry.h"

#include <algorithm>

namespace glyphmesh {

double AngleBetween(const Vector3& a, const Vector3& b) {
  const double lengths = Length(a) * Length(b);
  if (lengths == 0) return 0;
  return float(std::acos(std::clamp(Dot(a, b) / lengths, -1.0, 1.0)));
}

double FullTurnAngle(const Vector3& reference, const Vector3& b, int axis) {
  const double angle = AngleBetween(reference, b);
  const bool otherHalf = axis == 0 ? double(reference.x) - b.x < 0 : double(reference.y) - b.y > 0;
  return otherHalf ? kTwoPi - angle : angle;
}

int Orientation(const Vector3* points, int count) {
  if (count <= 0) return 0;
  double cx = 0, cy = 0;
  for (int i = 0; i < count; ++i) {
    cx += double(points[i].x) / count;
    cy += double(points[i].y) / count;
  }
  double sum = 0;
  for (int i = 0; i < count; ++i) {
    const Vector3& p = points[i];
    const Vector3& q = points[(i + 1) % count];
    sum += (p.x - cx) * (q.y - cy) - (p.y - cy) * (q.x - cx);
  }
  return sum < 0 ? 1 : 0;
}

}  // namespace glyphmesh
