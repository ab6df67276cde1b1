/*
 * Expands a table of six faces into the textured cube of the test scenes. MakeCubeScene derives
 * the welded geometry from the shaded mesh, adds the checker image first so that the primitive can
 * name its index, and binds once everything is in. CubeFaceMesh runs the same expansion for a lone
 * face that the caller places.
 */
#include <array>

#include "test_scenes/test_scene.h"

namespace testscenes {

namespace {

constexpr int kCheckerSize = 8;

struct Face {
  int normal[3];
  int u[3];  // u x v = normal
  int v[3];
};

// The -y face first: CubeFaceMesh takes it.
constexpr Face kFaces[6] = {
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
};
constexpr float kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
// Counter-clockwise seen from outside: the faces the kit's default culling keeps.
constexpr uint32_t kFaceIndices[6] = {0, 1, 2, 0, 2, 3};

// Each vertex is the normal plus or minus u and v, so corner (1, 0) of the first face is (1, -1,
// -1). Scaling is about the origin and comes before the offset, so a smaller scale also pulls the
// face's plane inwards.
void AddFace(Mesh& mesh, const Face& face, float scale, const float offset[3]) {
  // Taken before the vertices go in: the second face gets 4 and so the indices 4, 5, 6, 4, 6, 7.
  const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
  for (const auto& corner : kCorners) {
    VQ_VERTEX v{};
    float* position[3] = {&v.x, &v.y, &v.z};
    for (int i = 0; i < 3; ++i) {
      const float p = face.normal[i] + (2 * corner[0] - 1) * face.u[i] + (2 * corner[1] - 1) * face.v[i];
      *position[i] = p * scale + offset[i];
    }
    v.nx = static_cast<float>(face.normal[0]);
    v.ny = static_cast<float>(face.normal[1]);
    v.nz = static_cast<float>(face.normal[2]);
    v.diffuse = 0xFFFFFFFFu;
    v.u = corner[0];
    v.v = 1.0f - corner[1];
    mesh.vertices.push_back(v);
  }
  for (uint32_t index : kFaceIndices) mesh.indices.push_back(base + index);
}

// The 8 corners shared by the faces: corner (x, y, z) of signs is number bits zyx.
Mesh WeldedCube(const Mesh& cube) {
  Mesh welded;
  for (int n = 0; n < 8; ++n) {
    VQ_VERTEX v{};
    v.x = (n & 1) ? 1.0f : -1.0f;
    v.y = (n & 2) ? 1.0f : -1.0f;
    v.z = (n & 4) ? 1.0f : -1.0f;
    welded.vertices.push_back(v);
  }
  for (uint32_t index : cube.indices) {
    const VQ_VERTEX& v = cube.vertices[index];
    // The signs alone pick the corner, so (1, -1, 1) gives 1 | 4 = 5. Index order is kept, and
    // each welded triangle matches the shaded one at the same place.
    welded.indices.push_back((v.x > 0 ? 1 : 0) | (v.y > 0 ? 2 : 0) | (v.z > 0 ? 4 : 0));
  }
  return welded;
}

std::vector<uint8_t> Checker() {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < kCheckerSize; ++y) {
    for (int x = 0; x < kCheckerSize; ++x) {
      const bool light = (x + y) % 2 == 0;
      const std::array<uint8_t, 3> bgr = light ? std::array<uint8_t, 3>{240, 240, 240} : std::array<uint8_t, 3>{150, 60, 40};
      pixels.insert(pixels.end(), bgr.begin(), bgr.end());
    }
  }
  return pixels;
}

}  // namespace

Mesh CubeFaceMesh(float scale, const float offset[3]) {
  Mesh mesh;
  AddFace(mesh, kFaces[0], scale, offset);
  return mesh;
}

std::unique_ptr<Scene> MakeCubeScene(const SceneOptions& options) {
  auto scene = std::make_unique<Scene>();
  Mesh cube;
  const float origin[3] = {0, 0, 0};
  for (const Face& face : kFaces) AddFace(cube, face, 1.0f, origin);
  // Reads the cube's arrays, so it must run before they are moved away below.
  Mesh welded = WeldedCube(cube);
  const int image = scene->AddImage(kCheckerSize, kCheckerSize, 2, Checker());
  scene->AddPrimitive(std::move(cube), std::move(welded), ObjectMaterial(), image);
  scene->Bind(options);
  return scene;
}

}  // namespace testscenes
