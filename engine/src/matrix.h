// Row-vector 4x4 transforms (p' = p * M), as the renderer kit uses them.
#pragma once

#include <cmath>

namespace engine {

inline constexpr double kPi = 3.14159265358979323846;
inline double Radians(double degrees) { return degrees * kPi / 180.0; }

struct Vec3 {
  double x = 0, y = 0, z = 0;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
  double Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
  Vec3 Cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  double Length() const { return std::sqrt(Dot(*this)); }
  // A vector of length 1e-12 or less comes back as the zero vector instead of being divided by
  // almost nothing, so callers can get a result that is not of unit length.
  Vec3 Normalized() const {
    const double l = Length();
    return l > 1e-12 ? *this * (1.0 / l) : Vec3{};
  }
};

struct Mat4 {
  // Stored row by row and starting as the identity, so the factories below set only the elements
  // that differ. The translation sits in the last row, elements 12 to 14.
  double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Translation(const Vec3& t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
  }
  static Mat4 Scale(const Vec3& s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
  }
  // Rotations by degrees about one axis, counter-clockwise seen from the axis' positive end.
  static Mat4 RotationX(double degrees) {
    const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    Mat4 r;
    // At 90 degrees the Y axis (0, 1, 0) turns into the Z axis (0, 0, 1).
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
  }
  static Mat4 RotationY(double degrees) {
    const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    Mat4 r;
    r.m[0] = c;
    // The signs are mirrored compared with the X and Z rotations: at 90 degrees the X axis turns
    // into (0, 0, -1), and Z into X.
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    return r;
  }
  static Mat4 RotationZ(double degrees) {
    const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    Mat4 r;
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
  }
  // X, then Y, then Z.
  static Mat4 RotationXYZ(const double degrees[3]) {
    return RotationX(degrees[0]) * RotationY(degrees[1]) * RotationZ(degrees[2]);
  }

  // With row vectors the left factor acts first: p * (A * B) equals (p * A) * B. Swapping the
  // factors changes the order of the transforms.
  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        double sum = 0;
        for (int k = 0; k < 4; ++k) sum += m[i * 4 + k] * o.m[k * 4 + j];
        r.m[i * 4 + j] = sum;
      }
    }
    return r;
  }
  // Takes w as 1 and ignores the fourth column, so it holds for affine matrices only; there is no
  // perspective divide.
  Vec3 Point(const Vec3& p) const {
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
  }
  // Leaves out the last row, so a translation has no effect on the result.
  Vec3 Direction(const Vec3& v) const {
    return {v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
            v.x * m[2] + v.y * m[6] + v.z * m[10]};
  }
  // Transforms a normal by the inverse transpose of the 3x3 part (cofactors; the scale of
  // the result does not matter as normals are renormalised).
  Vec3 Normal(const Vec3& n) const {
    // The cross products of the rows are the cofactors, so there is no division by the
    // determinant. With a scale of (2, 1, 1) they are (1, 0, 0), (0, 2, 0) and (0, 0, 2), so a
    // normal along (1, 1, 0) tilts to (1, 2, 0) before normalising.
    const Vec3 r0{m[0], m[1], m[2]}, r1{m[4], m[5], m[6]}, r2{m[8], m[9], m[10]};
    const Vec3 c0 = r1.Cross(r2), c1 = r2.Cross(r0), c2 = r0.Cross(r1);
    return (c0 * n.x + c1 * n.y + c2 * n.z).Normalized();
  }
};

}  // namespace engine
