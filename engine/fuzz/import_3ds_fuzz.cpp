// libFuzzer: .3ds bytes through assimp's memory importer into the engine's model; every
// index of what comes out names a vertex and every node a mesh.
#include <cstddef>
#include <cstdint>

#include "import_3ds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Model model;
  std::string error;
  if (!engine::Import3ds(data, size, 3, "", model, error)) return 0;
  for (const engine::ModelMesh& mesh : model.meshes) {
    for (uint32_t index : mesh.indices) {
      if (index >= mesh.VertexCount()) __builtin_trap();
    }
    if (mesh.material >= model.materials.size()) __builtin_trap();
  }
  for (const engine::ModelNode& node : model.nodes) {
    for (uint32_t mesh : node.meshes) {
      if (mesh >= model.meshes.size()) __builtin_trap();
    }
    if (node.parent >= static_cast<int32_t>(model.nodes.size())) __builtin_trap();
  }
  return 0;
}
