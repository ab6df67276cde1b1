#include <cmath>
#include <cstring>
#include <vector>

#include "kit_fixture.h"

namespace {

VQ_LIGHT Directional(float dx, float dy, float dz, float r = 1, float g = 1, float b = 1) {
  VQ_LIGHT l{};
  l.type = VQ_LIGHT_DIRECTIONAL;
  l.color[0] = r;
  l.color[1] = g;
  l.color[2] = b;
  l.direction[0] = dx;
  l.direction[1] = dy;
  l.direction[2] = dz;
  return l;
}

VQ_MATERIAL Material(float diffuse, float ambientAlpha = 1.0f) {
  VQ_MATERIAL m{};
  for (int c = 0; c < 3; ++c) {
    m.ambient[c] = 1.0f;
    m.diffuse[c] = diffuse;
  }
  m.ambient[3] = ambientAlpha;
  return m;
}

class LightingTest : public KitTest {
 protected:
  void SetUp() override { Init(4, 4); }

  // Lights one vertex per normal and returns the diffuse words.
  std::vector<uint32_t> Light(std::vector<std::array<float, 3>> normals, int flags = 0,
                              std::vector<uint32_t>* specular = nullptr) {
    std::vector<VQ_VERTEX> vertices(normals.size());
    for (size_t i = 0; i < normals.size(); ++i) {
      vertices[i].nx = normals[i][0];
      vertices[i].ny = normals[i][1];
      vertices[i].nz = normals[i][2];
    }
    VQ_PRIMITIVE prim{};
    prim.type = VQ_POINTLIST;
    prim.mode = VQ_MODE_LIT;
    prim.flags = flags;
    prim.vertices = vertices.data();
    prim.vertexCount = static_cast<int>(vertices.size());
    prim.material = ownMaterial_;
    std::vector<VQ_WORKVERTEX> work(vertices.size());
    EXPECT_EQ(vqLightVertices(&prim, work.data()), 1);
    std::vector<uint32_t> out;
    for (const auto& w : work) out.push_back(w.diffuse);
    if (specular) {
      specular->clear();
      for (const auto& w : work) specular->push_back(w.specular);
    }
    return out;
  }

  VQ_MATERIAL ownMaterial_{};
};

TEST_F(LightingTest, LightSlots) {
  const VQ_LIGHT light = Directional(0, 0, 1);
  const struct {
    int slot;
    int result;
  } cases[] = {{-1, 0}, {0, 1}, {7, 1}, {8, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    debug_.clear();
    EXPECT_EQ(vqSetLight(c.slot, &light), c.result);
    EXPECT_EQ(vqEnableLight(c.slot), c.result);
    EXPECT_EQ(vqDisableLight(c.slot), c.result);
    if (c.result) {
      EXPECT_EQ(debug_.text(), "");
      EXPECT_EQ(std::memcmp(&ctx_->lights[c.slot], &light, sizeof light), 0);
    } else {
      EXPECT_EQ(debug_.text(),
                "VQ:Invalid parameters (vqSetLight).\nVQ:Invalid parameters (vqEnableLight).\n"
                "VQ:Invalid parameters (vqDisableLight).\n");
    }
  }
  debug_.clear();
  EXPECT_EQ(vqSetLight(2, nullptr), 0);
  EXPECT_EQ(debug_.text(), "VQ:Invalid parameters (vqSetLight).\n");
  ASSERT_EQ(vqEnableLight(3), 1);
  EXPECT_EQ(ctx_->lightOn[3], 1);
  ASSERT_EQ(vqDisableLight(3), 1);
  EXPECT_EQ(ctx_->lightOn[3], 0);
}

TEST_F(LightingTest, NullMaterialRefused) {
  const VQ_MATERIAL m = Material(0.5f);
  ASSERT_EQ(vqSetMaterial(&m), 1);
  EXPECT_EQ(vqSetMaterial(nullptr), 0);
  EXPECT_EQ(debug_.text(), "VQ:Invalid parameters (vqSetMaterial).\n");
  EXPECT_EQ(ctx_->material.diffuse[0], 0.5f);
}

TEST_F(LightingTest, WithoutContextSilent) {
  vqCloseRenderer();
  const VQ_LIGHT light = Directional(0, 0, 1);
  EXPECT_EQ(vqSetLight(9, &light), 0);
  EXPECT_EQ(vqEnableLight(0), 0);
  EXPECT_EQ(vqSetMaterial(nullptr), 0);
  EXPECT_EQ(debug_.text(), "");
}

TEST_F(LightingTest, AmbientTerm) {
  const VQ_MATERIAL m = Material(1.0f, 0.5f);
  vqSetMaterial(&m);
  // After creation the ambient colour is 0: black, alpha from the material's ambient alpha.
  EXPECT_EQ(Light({{0, 0, 1}})[0], 0x7F000000u);
  vqSetAmbient(0.2f, 0.4f, 1.0f);
  EXPECT_EQ(Light({{0, 0, 1}})[0], 0x7F3366FFu);
  // Products above 1 saturate per channel instead of spilling into the next one.
  vqSetAmbient(2.0f, 0.0f, 1.5f);
  EXPECT_EQ(Light({{0, 0, 1}})[0], 0x7FFF00FFu);
}

TEST_F(LightingTest, DiffuseCases) {
  const struct {
    const char* name;
    std::vector<VQ_LIGHT> lights;
    float diffuse;
    std::array<float, 3> normal;
    uint32_t expected;
  } cases[] = {
      {"facing", {Directional(0, 0, -1)}, 1.0f, {0, 0, -1}, 0xFFFFFFFF},
      {"facing away keeps the word", {Directional(0, 0, -1)}, 1.0f, {0, 0, 1}, 0xFF000000},
      {"half", {Directional(0, 0, -5)}, 0.5f, {0, 0, -1}, 0xFF7F7F7F},
      {"angle", {Directional(0, 1, 1)}, 1.0f, {0, 0, 1}, 0xFFB4B4B4},
      {"coloured", {Directional(1, 0, 0, 1, 0.5f, 0)}, 1.0f, {1, 0, 0}, 0xFFFF7F00},
      {"two lights saturate", {Directional(0, 0, -1), Directional(0, 0, -1)}, 0.7f, {0, 0, -1}, 0xFFFFFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int s = 0; s < 8; ++s) vqDisableLight(s);
    for (size_t s = 0; s < c.lights.size(); ++s) {
      vqSetLight(static_cast<int>(s), &c.lights[s]);
      vqEnableLight(static_cast<int>(s));
    }
    const VQ_MATERIAL m = Material(c.diffuse);
    vqSetMaterial(&m);
    EXPECT_EQ(Light({c.normal})[0], c.expected);
  }
}

TEST_F(LightingTest, PointLightWorldMatrixAndOwnMaterial) {
  VQ_LIGHT point{};
  point.type = 0;
  point.color[0] = point.color[1] = point.color[2] = 1.0f;
  point.position[0] = 10.0f;
  // Producer words are carried, never read.
  point.producer0 = 0xDEADBEEF;
  point.producer13[5] = 77;
  vqSetLight(0, &point);
  vqEnableLight(0);
  const VQ_MATERIAL dark = Material(0.0f);
  vqSetMaterial(&dark);
  ownMaterial_ = Material(1.0f);
  // The vertex sits at the origin with its normal towards +x: lit only with the own material.
  EXPECT_EQ(Light({{1, 0, 0}})[0], 0xFF000000u);
  EXPECT_EQ(Light({{1, 0, 0}}, VQ_PRIM_OWN_MATERIAL)[0], 0xFFFFFFFFu);
  // A world rotation of 180 degrees about y turns the normal away from the light.
  const float turn[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
  vqSetTransform(VQ_WORLD, turn);
  EXPECT_EQ(Light({{1, 0, 0}}, VQ_PRIM_OWN_MATERIAL)[0], 0xFF000000u);
  // Moved right of the light by the world matrix, the vertex faces it again.
  const float turnAndMove[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 20, 0, 0, 1};
  vqSetTransform(VQ_WORLD, turnAndMove);
  EXPECT_EQ(Light({{1, 0, 0}}, VQ_PRIM_OWN_MATERIAL)[0], 0xFFFFFFFFu);
}

TEST_F(LightingTest, BlinnPhongSpecular) {
  VQ_CAMERA cam{};
  cam.dir[2] = 1.0f;
  cam.up[1] = 1.0f;
  cam.nearZ = 1;
  cam.farZ = 10;
  cam.fov = 1;
  cam.aspect = 1;
  vqBeginScene(&cam);
  const VQ_LIGHT light = Directional(0, 0, -1, 1, 1, 1);
  vqSetLight(0, &light);
  vqEnableLight(0);
  VQ_MATERIAL m = Material(0.0f);
  m.specular[0] = 1.0f;
  m.specular[1] = 0.5f;
  m.specular[2] = 0.25f;
  m.power = 8.0f;
  vqSetMaterial(&m);
  std::vector<uint32_t> highlight;
  Light({{0, 0, -1}}, 0, &highlight);
  EXPECT_EQ(highlight[0], 0u);  // specular lighting off
  vqSetRenderState(VQRS_SPECULAR, 1);
  // Viewer and light both along -z: H = n, s = 1.
  Light({{0, 0, -1}, {0, 0, 1}}, 0, &highlight);
  EXPECT_EQ(highlight[0], 0x00FF7F3Fu);
  EXPECT_EQ(highlight[1], 0u);
  // At 60 degrees off the half vector: 0.5^8 of each channel.
  const float c = std::cos(1.0471976f), s = std::sin(1.0471976f);
  Light({{0, s, -c}}, 0, &highlight);
  const float p = std::pow(c, 8.0f);
  EXPECT_EQ(highlight[0], static_cast<uint32_t>(p * 255) << 16 | static_cast<uint32_t>(p * 0.5f * 255) << 8 |
                         static_cast<uint32_t>(p * 0.25f * 255));
}

}  // namespace
