/*
 * Converts rotations between matrices, quaternions and Euler degrees, and blends two quaternions.
 * FromEuler goes through a matrix, so the axis order is set by Mat4::RotationXYZ alone. FromMatrix
 * and Slerp normalise their results, which ToMatrix relies on, since its formulas hold for unit
 * length only.
 */
#include "quaternion.h"

#include <algorithm>

namespace engine {

Quaternion Quaternion::FromEuler(const double degrees[3]) { return FromMatrix(Mat4::RotationXYZ(degrees)); }

// Row-vector matrices are the transposes of the column-vector ones the usual formulas use:
// element (i, j) of the column form is m[j * 4 + i].
Quaternion Quaternion::FromMatrix(const Mat4& m) {
  auto c = [&](int i, int j) { return m.m[j * 4 + i]; };
  const double trace = c(0, 0) + c(1, 1) + c(2, 2);
  Quaternion q;
  // Each branch divides by s, four times the component it takes from the root, so a large
  // component is chosen to keep s away from zero. The identity has trace 3, giving s = 4 and w =
  // 1; a half turn about x has trace -1 and takes the next branch, with s = 4 and x = 1.
  if (trace > 0) {
    const double s = std::sqrt(trace + 1.0) * 2;
    q = {0.25 * s, (c(2, 1) - c(1, 2)) / s, (c(0, 2) - c(2, 0)) / s, (c(1, 0) - c(0, 1)) / s};
  } else if (c(0, 0) > c(1, 1) && c(0, 0) > c(2, 2)) {
    const double s = std::sqrt(1.0 + c(0, 0) - c(1, 1) - c(2, 2)) * 2;
    q = {(c(2, 1) - c(1, 2)) / s, 0.25 * s, (c(0, 1) + c(1, 0)) / s, (c(0, 2) + c(2, 0)) / s};
  } else if (c(1, 1) > c(2, 2)) {
    const double s = std::sqrt(1.0 + c(1, 1) - c(0, 0) - c(2, 2)) * 2;
    q = {(c(0, 2) - c(2, 0)) / s, (c(0, 1) + c(1, 0)) / s, 0.25 * s, (c(1, 2) + c(2, 1)) / s};
  } else {
    const double s = std::sqrt(1.0 + c(2, 2) - c(0, 0) - c(1, 1)) * 2;
    q = {(c(1, 0) - c(0, 1)) / s, (c(0, 2) + c(2, 0)) / s, (c(1, 2) + c(2, 1)) / s, 0.25 * s};
  }
  const double length = std::sqrt(q.Dot(q));
  return {q.w / length, q.x / length, q.y / length, q.z / length};
}

Mat4 Quaternion::ToMatrix() const {
  const double xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
  const double c[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                          {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                          {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
  Mat4 r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r.m[j * 4 + i] = c[i][j];
  }
  return r;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& from, double u) {
  Quaternion b = from;
  double cosine = a.Dot(b);
  // A quaternion and its negative are the same rotation; flipping one makes the blend take the
  // shorter arc.
  if (cosine < 0) {
    b = {-b.w, -b.x, -b.y, -b.z};
    cosine = -cosine;
  }
  double wa = 1 - u, wb = u;
  // For nearly equal rotations sin(angle) approaches zero, so the plain linear weights stay and
  // the final normalising restores unit length.
  if (cosine < 0.9999) {
    const double angle = std::acos(std::min(cosine, 1.0)), s = std::sin(angle);
    wa = std::sin((1 - u) * angle) / s;
    wb = std::sin(u * angle) / s;
  }
  Quaternion q{wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z};
  const double length = std::sqrt(q.Dot(q));
  return {q.w / length, q.x / length, q.y / length, q.z / length};
}

void EulerFromMatrix(const Mat4& m, double degrees[3]) {
  // Column form R = Rz Ry Rx: beta = asin(-R20), alpha = atan2(R21, R22), gamma = atan2(R10, R00).
  const double sinY = std::clamp(-m.m[2], -1.0, 1.0);
  const double toDegrees = 180.0 / kPi;
  if (std::fabs(sinY) < 0.999999) {
    degrees[0] = std::atan2(m.m[6], m.m[10]) * toDegrees;
    degrees[1] = std::asin(sinY) * toDegrees;
    degrees[2] = std::atan2(m.m[1], m.m[0]) * toDegrees;
  } else {
    // Gimbal lock: only x + z or x - z is defined; z takes it all.
    degrees[0] = 0;
    degrees[1] = std::asin(sinY) * toDegrees;
    // With y at 90, angles x = 30 and z = 50 come back as x = 0 and z = 20, the same rotation.
    degrees[2] = std::atan2(-m.m[4], m.m[5]) * toDegrees;
  }
}

}  // namespace engine
