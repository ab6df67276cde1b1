// Unit quaternions for rotation keys: Euler degrees (x, then y, then z, as Mat4::RotationXYZ)
// to a quaternion and back, and the spherical blend between two of them.
#pragma once

#include "matrix.h"

namespace engine {

struct Quaternion {
  double w = 1, x = 0, y = 0, z = 0;

  static Quaternion FromEuler(const double degrees[3]);
  // The rotation part of a row-vector transform without scale.
  static Quaternion FromMatrix(const Mat4& m);
  Mat4 ToMatrix() const;
  double Dot(const Quaternion& o) const { return w * o.w + x * o.x + y * o.y + z * o.z; }
};

// Along the shorter arc; u in 0..1.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, double u);

// Euler degrees (x, then y, then z) of a pure rotation.
void EulerFromMatrix(const Mat4& m, double degrees[3]);

}  // namespace engine
