/*
 * Builds test models in memory: a box without normals or materials, and a model whose single root
 * node refers to the mesh it takes over.
 */
#include "model_fixture.h"

#include <utility>

namespace engine_test {

engine::ModelMesh Cube(double cx, double cy, double cz, double sx, double sy, double sz) {
  engine::ModelMesh mesh;
  mesh.name = "cube";
  // Bits 0, 1 and 2 of i choose the high side in x, y and z: corner 5 is high x, low y, high z.
  // The indices rely on this numbering.
  for (int i = 0; i < 8; ++i) {
    mesh.positions.push_back(static_cast<float>(cx + ((i & 1) ? sx : -sx) / 2));
    mesh.positions.push_back(static_cast<float>(cy + ((i & 2) ? sy : -sy) / 2));
    mesh.positions.push_back(static_cast<float>(cz + ((i & 4) ? sz : -sz) / 2));
  }
  // Counter-clockwise seen from outside.
  mesh.indices = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                  2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
  return mesh;
}

engine::Model OneMesh(engine::ModelMesh mesh) {
  engine::Model model;
  model.meshes.push_back(std::move(mesh));
  engine::ModelNode root;
  root.meshes = {0};
  model.nodes.push_back(root);
  return model;
}

}  // namespace engine_test
