// The engine's in-memory model: what a .scx file holds, what a .3ds import and a text build
// produce, and what the scene builder poses. One layout for every source.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/material_record.h"

namespace engine {

// HEAD kinds.
enum ModelFileKind : uint32_t {
  SCX_KIND_OBJECT = 0,
  SCX_KIND_TEXT_TEMPLATE = 1,
  SCX_KIND_IMAGE_FRAME = 2,
  SCX_KIND_ANIMATION = 3,
};

// Mesh parts: 1 the face (caps, picture), 2 the sides (bevel, walls, frame, whole objects).
enum : uint32_t { PART_FACE = 1, PART_SIDES = 2 };

struct ModelMaterial {
  MaterialRecord record{};  // iTarget holds the part the material belongs to
  std::string name;
};

struct ModelMesh {
  std::string name;
  uint32_t material = 0;
  uint32_t part = PART_SIDES;
  std::vector<float> positions;  // x, y, z
  std::vector<float> normals;    // empty or one per vertex
  std::vector<float> uvs;        // empty or one pair per vertex
  std::vector<uint32_t> indices;
  size_t VertexCount() const { return positions.size() / 3; }
};

struct ModelNode {
  std::string name;
  int32_t parent = -1;
  std::vector<uint32_t> meshes;
  float pivot[3] = {0, 0, 0};
  float position[3] = {0, 0, 0};
  float rotationDeg[3] = {0, 0, 0};
  float scale[3] = {1, 1, 1};
};

struct ModelTrack {
  uint8_t target = 0;
  uint8_t channel = 0;
  uint16_t index = 0;
  uint8_t interpolation = 1;
  uint8_t components = 1;
  std::vector<float> keys;  // per key: frame, then `components` values
};

struct ModelLight {
  uint32_t on = 0;
  float color[3] = {1, 1, 1};
  float angle1 = 0;
  float angle2 = 0;
  float distance = 0;
};

struct ModelLattice {
  uint8_t l = 2, m = 2, n = 2;
  float boxMin[3] = {0, 0, 0};
  float boxMax[3] = {0, 0, 0};
};

struct ModelTextInfo {
  float spread = 0;
  uint8_t order = 0;
  uint32_t seed = 0;
  uint32_t faceMaterial = 0;
  uint32_t sidesMaterial = 0;
};

struct ModelImageObject {
  uint32_t pictureMesh = 0;
  uint8_t keepAspect = 0;
};

struct Model {
  static constexpr size_t kMaxLights = 4;

  uint32_t frameCount = 0;
  uint32_t animTypes = 0;  // bit 0 type 1, bit 1 type 2, bit 2 type 3
  uint32_t kind = SCX_KIND_OBJECT;
  std::vector<ModelMaterial> materials;
  std::vector<ModelMesh> meshes;
  std::vector<ModelNode> nodes;
  std::vector<ModelTrack> tracks;
  std::vector<ModelLight> lights;  // at most four
  std::optional<ModelLattice> lattice;
  std::optional<ModelTextInfo> text;
  std::optional<ModelImageObject> image;

  size_t TriangleCount() const;
};

}  // namespace engine
