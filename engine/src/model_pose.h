// The rest pose of a model: node transforms, its box and the normalisation that puts the
// box centre at the origin with the longest side 1.
#pragma once

#include <vector>

#include "matrix.h"
#include "model.h"

namespace engine {

struct Box {
  Vec3 min{1e300, 1e300, 1e300};
  Vec3 max{-1e300, -1e300, -1e300};
  bool Empty() const { return min.x > max.x; }
  void Add(const Vec3& p) {
    min = {std::fmin(min.x, p.x), std::fmin(min.y, p.y), std::fmin(min.z, p.z)};
    max = {std::fmax(max.x, p.x), std::fmax(max.y, p.y), std::fmax(max.z, p.z)};
  }
  Vec3 Centre() const { return (min + max) * 0.5; }
  double LongestSide() const { return std::fmax(max.x - min.x, std::fmax(max.y - min.y, max.z - min.z)); }
};

// A node's own transform: scale and rotation about its pivot, then its position.
Mat4 NodeLocal(const ModelNode& node, const Vec3& position, const Mat4& rotation, const Vec3& scale);
// Object-space matrix of every node (its own transform, then its parents').
std::vector<Mat4> NodeMatrices(const Model& model);
// The box of every vertex of every node's meshes in the rest pose.
Box RestBox(const Model& model, const std::vector<Mat4>& nodes);
// Centre to the origin, longest side to 1 (identity for an empty or flat-to-a-point box).
Mat4 NormalisationFor(const Box& box);

}  // namespace engine
