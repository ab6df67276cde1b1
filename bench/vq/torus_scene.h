// The benchmark scene: a lit, textured torus of 50,000 triangles seen at 800 x 600.
#pragma once

#include <cstdint>
#include <vector>

#include "vq/vq.h"

namespace vqbench {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kRings = 200;
constexpr int kSides = 125;  // kRings x kSides quads = 50,000 triangles
constexpr int kTextureSize = 256;

struct TorusMesh {
  std::vector<VQ_VERTEX> vertices;
  std::vector<uint32_t> indices;
  std::vector<uint32_t> texels;  // 0xAARRGGBB
};

TorusMesh MakeTorus();
VQ_CAMERA MakeCamera();
VQ_LIGHT MakeLight();
VQ_MATERIAL MakeMaterial();

// The scene drawn by the kit; the context must be current. Returns the drawn pixels count.
struct KitScene {
  explicit KitScene(const TorusMesh& mesh);
  ~KitScene();
  void Render();
  TorusMesh mesh;
  VQ_TEXTURE* texture = nullptr;
  VQ_PRIMITIVE primitive{};
};

}  // namespace vqbench
