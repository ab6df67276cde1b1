#include "torus_scene.h"

#include <cmath>

namespace vqbench {

TorusMesh MakeTorus() {
  TorusMesh m;
  constexpr float kMajor = 2.0f, kMinor = 0.8f, kPi = 3.14159265f;
  for (int i = 0; i <= kRings; ++i) {
    const float a = 2 * kPi * i / kRings;
    for (int j = 0; j <= kSides; ++j) {
      const float b = 2 * kPi * j / kSides;
      VQ_VERTEX v{};
      v.nx = std::cos(a) * std::cos(b);
      v.ny = std::sin(b);
      v.nz = std::sin(a) * std::cos(b);
      v.x = std::cos(a) * kMajor + kMinor * v.nx;
      v.y = kMinor * v.ny;
      v.z = std::sin(a) * kMajor + kMinor * v.nz;
      v.u = 4.0f * i / kRings;
      v.v = 2.0f * j / kSides;
      m.vertices.push_back(v);
    }
  }
  const int row = kSides + 1;
  for (int i = 0; i < kRings; ++i) {
    for (int j = 0; j < kSides; ++j) {
      const uint32_t a = i * row + j, b = (i + 1) * row + j, c = a + 1, d = b + 1;
      for (uint32_t k : {a, c, b, c, d, b}) m.indices.push_back(k);
    }
  }
  m.texels.resize(kTextureSize * kTextureSize);
  for (int y = 0; y < kTextureSize; ++y) {
    for (int x = 0; x < kTextureSize; ++x) {
      const bool check = ((x / 32) + (y / 32)) % 2 == 0;
      m.texels[y * kTextureSize + x] = check ? 0xFFF0C040u : 0xFF3060E0u;
    }
  }
  return m;
}

VQ_CAMERA MakeCamera() {
  VQ_CAMERA c{};
  c.eye[1] = 3.5f;
  c.eye[2] = -5.5f;
  c.dir[1] = -3.5f;
  c.dir[2] = 5.5f;
  c.up[1] = 1.0f;
  c.nearZ = 1.0f;
  c.farZ = 20.0f;
  c.fov = 1.0f;
  c.aspect = static_cast<float>(kHeight) / kWidth;
  return c;
}

VQ_LIGHT MakeLight() {
  VQ_LIGHT l{};
  l.type = VQ_LIGHT_DIRECTIONAL;
  l.color[0] = l.color[1] = l.color[2] = 1.0f;
  l.direction[0] = -0.4f;
  l.direction[1] = 1.0f;
  l.direction[2] = -0.6f;
  return l;
}

VQ_MATERIAL MakeMaterial() {
  VQ_MATERIAL m{};
  for (int c = 0; c < 3; ++c) {
    m.ambient[c] = 1.0f;
    m.diffuse[c] = 0.8f;
  }
  m.ambient[3] = 1.0f;
  return m;
}

KitScene::KitScene(const TorusMesh& source) : mesh(source) {
  texture = vqCreateTexture(VQ_TEXFMT_ARGB32, kTextureSize, kTextureSize, 0);
  vqTextureImage(texture, VQ_IMAGE_BGRA32, mesh.texels.data());
  primitive.type = VQ_TRIANGLELIST;
  primitive.mode = VQ_MODE_LIT;
  primitive.flags = VQ_PRIM_INDEXED;
  primitive.vertices = mesh.vertices.data();
  primitive.vertexCount = static_cast<int>(mesh.vertices.size());
  primitive.indices = mesh.indices.data();
  primitive.indexCount = static_cast<int>(mesh.indices.size());
  primitive.texture = texture;
}

KitScene::~KitScene() { vqDeleteTexture(texture); }

void KitScene::Render() {
  VQ_CAMERA camera = MakeCamera();
  const VQ_LIGHT light = MakeLight();
  const VQ_MATERIAL material = MakeMaterial();
  vqSetClearColor(0.1f, 0.1f, 0.15f);
  vqBeginScene(&camera);
  vqSetAmbient(0.2f, 0.2f, 0.2f);
  vqSetLight(0, &light);
  vqEnableLight(0);
  vqSetMaterial(&material);
  vqDrawPrimitive(&primitive);
}

}  // namespace vqbench
