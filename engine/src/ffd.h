// Free-form deformation: a lattice of up to 4 x 4 x 4 control points over a box of the
// normalised model; a point moves by the Bernstein-weighted offsets of the control points.
#pragma once

#include <vector>

#include "matrix.h"
#include "model.h"
#include "model_pose.h"

namespace engine {

// B(i, degree, t) = C(degree, i) t^i (1 - t)^(degree - i).
double Bernstein(int i, int degree, double t);

class Lattice {
 public:
  // `shape`'s box, or `modelBox` when the shape's box is all zero.
  Lattice(const ModelLattice& shape, const Box& modelBox);

  int PointCount() const { return sides_[0] * sides_[1] * sides_[2]; }
  int Index(int i, int j, int k) const { return i + sides_[0] * (j + sides_[1] * k); }
  // Offset of a control point in box units (1 = the box's side on that axis).
  void SetOffset(int point, const Vec3& offset);
  bool Moved() const;
  // The point moved by the lattice; points outside the box move as the nearest box point.
  Vec3 Deform(const Vec3& p) const;

 private:
  int sides_[3];
  Vec3 min_, size_;
  std::vector<Vec3> offsets_;
};

// The mesh with its positions taken to normalised space by `toNormalised` and deformed by
// the lattice, its normals recomputed from the deformed triangles.
ModelMesh DeformedMesh(const ModelMesh& mesh, const Mat4& toNormalised, const Lattice& lattice);

}  // namespace engine
