/*
 * Computes where a model's vertices lie at rest and the transform that centres them and scales
 * them to unit size. NodeMatrices feeds RestBox, whose box feeds NormalisationFor. RestBox pairs
 * nodes and matrices by index, so both must come from the same model.
 */
#include "model_pose.h"

namespace engine {

Mat4 NodeLocal(const ModelNode& node, const Vec3& position, const Mat4& rotation, const Vec3& scale) {
  const Vec3 pivot{node.pivot[0], node.pivot[1], node.pivot[2]};
  // Read from left to right: pivot to the origin, scale, rotate, pivot back, then move. The pivot
  // point itself therefore ends at pivot + position under any scale or rotation.
  return Mat4::Translation(pivot * -1.0) * Mat4::Scale(scale) * rotation * Mat4::Translation(pivot) *
         Mat4::Translation(position);
}

std::vector<Mat4> NodeMatrices(const Model& model) {
  std::vector<Mat4> world(model.nodes.size());
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    const ModelNode& node = model.nodes[i];
    const double rotation[3] = {node.rotationDeg[0], node.rotationDeg[1], node.rotationDeg[2]};
    const Mat4 local = NodeLocal(node, {node.position[0], node.position[1], node.position[2]}, Mat4::RotationXYZ(rotation),
                                 {node.scale[0], node.scale[1], node.scale[2]});
    // Parents precede their children (the reader checks it).
    world[i] = node.parent >= 0 ? local * world[static_cast<size_t>(node.parent)] : local;
  }
  return world;
}

Box RestBox(const Model& model, const std::vector<Mat4>& nodes) {
  Box box;
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    for (uint32_t meshIndex : model.nodes[i].meshes) {
      const ModelMesh& mesh = model.meshes[meshIndex];
      for (size_t v = 0; v < mesh.VertexCount(); ++v) {
        box.Add(nodes[i].Point({mesh.positions[v * 3], mesh.positions[v * 3 + 1], mesh.positions[v * 3 + 2]}));
      }
    }
  }
  return box;
}

Mat4 NormalisationFor(const Box& box) {
  if (box.Empty()) return Mat4{};
  const double side = box.LongestSide();
  const double scale = side > 1e-12 ? 1.0 / side : 1.0;
  // A box from (2, 0, 0) to (6, 2, 1) has its centre at (4, 1, 0.5) and a scale of 0.25, so x then
  // runs from -0.5 to 0.5 and y from -0.25 to 0.25.
  return Mat4::Translation(box.Centre() * -1.0) * Mat4::Scale({scale, scale, scale});
}

}  // namespace engine
