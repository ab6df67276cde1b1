// Vectors and the geometry routines of the glyph generator: float32 vectors whose products
// and sums are taken in double precision and rounded back to float.
#pragma once

#include <cmath>

namespace glyphmesh {

struct Vector3 {
  float x = 0, y = 0, z = 0;
};
static_assert(sizeof(Vector3) == 12, "Vector3 is three float32");

inline bool operator==(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

inline Vector3 Add(const Vector3& a, const Vector3& b) {
  return {float(double(a.x) + b.x), float(double(a.y) + b.y), float(double(a.z) + b.z)};
}
inline Vector3 Subtract(const Vector3& a, const Vector3& b) {
  return {float(double(a.x) - b.x), float(double(a.y) - b.y), float(double(a.z) - b.z)};
}
inline Vector3 Scale(const Vector3& a, double s) { return {float(a.x * s), float(a.y * s), float(a.z * s)}; }
inline double Dot(const Vector3& a, const Vector3& b) {
  return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {float(double(a.y) * b.z - double(a.z) * b.y), float(double(a.z) * b.x - double(a.x) * b.z),
          float(double(a.x) * b.y - double(a.y) * b.x)};
}

// Inline: the wall sweep calls these for every vertex and face.
inline bool IsZero(const Vector3& a) { return a.x == 0 && a.y == 0 && a.z == 0; }
// 0 for the zero vector.
inline double Length(const Vector3& a) {
  if (IsZero(a)) return 0;
  return float(std::sqrt(Dot(a, a)));
}
// The zero vector stays zero instead of turning into NaN.
inline Vector3 Normalize(const Vector3& a) {
  const double length = Length(a);
  if (length == 0 || !std::isfinite(length)) return {};
  return {float(a.x / length), float(a.y / length), float(a.z / length)};
}
// Angle in [0, pi]; 0 when either vector is zero.
double AngleBetween(const Vector3& a, const Vector3& b);
// Angle of b against the reference a in [0, 2pi): measured about axis 0 (x) or 1 (y).
double FullTurnAngle(const Vector3& reference, const Vector3& b, int axis);
// 1 when the polygon runs clockwise (x to the right, y up), else 0.
int Orientation(const Vector3* points, int count);

constexpr double kPi = 3.1415926;
constexpr double kTwoPi = 6.28318;

}  // namespace glyphmesh
