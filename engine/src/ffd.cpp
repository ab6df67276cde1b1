#include "ffd.h"

#include <algorithm>

namespace engine {
namespace {

double Binomial(int n, int k) {
  double r = 1;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

// A box side of zero (a flat model) takes offsets in normalised units.
double Side(double side) { return side > 1e-9 ? side : 1.0; }

}  // namespace

double Bernstein(int i, int degree, double t) {
  return Binomial(degree, i) * std::pow(t, i) * std::pow(1.0 - t, degree - i);
}

Lattice::Lattice(const ModelLattice& shape, const Box& modelBox) {
  sides_[0] = std::clamp<int>(shape.l, 2, 4);
  sides_[1] = std::clamp<int>(shape.m, 2, 4);
  sides_[2] = std::clamp<int>(shape.n, 2, 4);
  bool zero = true;
  for (int a = 0; a < 3; ++a) zero = zero && shape.boxMin[a] == 0 && shape.boxMax[a] == 0;
  if (!zero) {
    min_ = {shape.boxMin[0], shape.boxMin[1], shape.boxMin[2]};
    size_ = Vec3{shape.boxMax[0], shape.boxMax[1], shape.boxMax[2]} - min_;
  } else if (!modelBox.Empty()) {
    min_ = modelBox.min;
    size_ = modelBox.max - modelBox.min;
  } else {
    min_ = {-0.5, -0.5, -0.5};
    size_ = {1, 1, 1};
  }
  offsets_.assign(static_cast<size_t>(PointCount()), Vec3{});
}

void Lattice::SetOffset(int point, const Vec3& offset) {
  if (point >= 0 && point < PointCount()) offsets_[static_cast<size_t>(point)] = offset;
}

bool Lattice::Moved() const {
  return std::any_of(offsets_.begin(), offsets_.end(), [](const Vec3& o) { return o.x != 0 || o.y != 0 || o.z != 0; });
}

Vec3 Lattice::Deform(const Vec3& p) const {
  const double at[3] = {p.x - min_.x, p.y - min_.y, p.z - min_.z};
  const double size[3] = {size_.x, size_.y, size_.z};
  double weights[3][4];
  for (int a = 0; a < 3; ++a) {
    const double t = size[a] > 1e-9 ? std::clamp(at[a] / size[a], 0.0, 1.0) : 0.0;
    for (int i = 0; i < sides_[a]; ++i) weights[a][i] = Bernstein(i, sides_[a] - 1, t);
  }
  Vec3 move;
  for (int k = 0; k < sides_[2]; ++k) {
    for (int j = 0; j < sides_[1]; ++j) {
      for (int i = 0; i < sides_[0]; ++i) {
        const Vec3& o = offsets_[static_cast<size_t>(Index(i, j, k))];
        move = move + o * (weights[0][i] * weights[1][j] * weights[2][k]);
      }
    }
  }
  return p + Vec3{move.x * Side(size_.x), move.y * Side(size_.y), move.z * Side(size_.z)};
}

ModelMesh DeformedMesh(const ModelMesh& mesh, const Mat4& toNormalised, const Lattice& lattice) {
  ModelMesh out;
  out.name = mesh.name;
  out.material = mesh.material;
  out.part = mesh.part;
  out.uvs = mesh.uvs;
  out.indices = mesh.indices;
  const size_t nv = mesh.VertexCount();
  std::vector<Vec3> moved(nv);
  out.positions.resize(nv * 3);
  for (size_t v = 0; v < nv; ++v) {
    moved[v] = lattice.Deform(toNormalised.Point({mesh.positions[v * 3], mesh.positions[v * 3 + 1], mesh.positions[v * 3 + 2]}));
    out.positions[v * 3] = static_cast<float>(moved[v].x);
    out.positions[v * 3 + 1] = static_cast<float>(moved[v].y);
    out.positions[v * 3 + 2] = static_cast<float>(moved[v].z);
  }
  // Area-weighted normals of the triangles round each vertex; a vertex without any keeps
  // its own normal taken along.
  std::vector<Vec3> sums(nv);
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    const Vec3 n = (moved[b] - moved[a]).Cross(moved[c] - moved[a]);
    sums[a] = sums[a] + n;
    sums[b] = sums[b] + n;
    sums[c] = sums[c] + n;
  }
  out.normals.resize(nv * 3);
  for (size_t v = 0; v < nv; ++v) {
    Vec3 n = sums[v].Normalized();
    if (n.Length() == 0 && !mesh.normals.empty())
      n = toNormalised.Normal({mesh.normals[v * 3], mesh.normals[v * 3 + 1], mesh.normals[v * 3 + 2]});
    out.normals[v * 3] = static_cast<float>(n.x);
    out.normals[v * 3 + 1] = static_cast<float>(n.y);
    out.normals[v * 3 + 2] = static_cast<float>(n.z);
  }
  return out;
}

}  // namespace engine
