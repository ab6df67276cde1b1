// Toon bands and two-tone colours from the first light.
#include <cmath>
#include <vector>

#include "internal_fixture.h"
#include "renderer_common/frame_ops.h"
#include "renderer_common/param_value.h"
#include "scene_textures.h"
#include "sketch_textures.h"
#include "toon_bands.h"
#include "vq/vq.h"

namespace inkline_internal {
namespace {

class InklineBands : public InklineInternal {
 protected:
  void SetUp() override {
    InklineInternal::SetUp();
    light_.type = VQ_LIGHT_DIRECTIONAL;
    light_.position[0] = 0;
    light_.position[1] = 0;
    light_.position[2] = 10;
  }
  // A vertex at p with normal n.
  static VQ_VERTEX Vertex(float x, float y, float z, float nx, float ny, float nz) {
    VQ_VERTEX v = At(x, y, z);
    v.nx = nx;
    v.ny = ny;
    v.nz = nz;
    return v;
  }
  // Looking down -z from (0, 0, 10) over the whole buffer.
  static VQ_CAMERA FrontCamera() {
    VQ_CAMERA camera{};
    camera.eye[2] = 10;
    camera.dir[2] = -1;
    camera.up[1] = 1;
    camera.nearZ = 1;
    camera.farZ = 100;
    camera.fov = 0.8f;
    camera.aspect = 1;
    return camera;
  }
  VQ_LIGHT light_{};
};

TEST_F(InklineBands, TwoToneWeights) {
  g_params.param4Color[0] = 0.9f;
  g_params.param4Color[1] = 0.5f;
  g_params.param4Color[2] = 0.1f;
  g_params.param5Color[0] = 0.1f;
  g_params.param5Color[1] = 0.2f;
  g_params.param5Color[2] = 0.3f;
  const uint32_t A = PackOpaqueColor(1.0f, 0.7f, 0.3f);  // style colour + 0.2, limited to 1
  const uint32_t B = PackOpaqueColor(0.5f, 0.6f, 0.7f);  // shade colour + 0.4
  const uint32_t mid = 0xFFCCA57Fu;  // weight 0.5 of (1.1, 0.7, 0.3) and (0.5, 0.6, 0.7)
  struct Case {
    float balance;
    uint32_t facing, away;
  };
  for (const Case& c : {Case{0.5f, A, B}, Case{1.0f, A, mid}, Case{0.0f, mid, B}}) {
    SCOPED_TRACE(c.balance);
    g_params.param28 = BitsFromFloat(c.balance);
    TestMesh mesh({Vertex(0, 0, 0, 0, 0, 1), Vertex(0, 0, 0, 0, 0, -1), Vertex(0, 0, 0, 1, 0, 0)}, {0, 1, 2});
    VQ_PRIMITIVE* primitives[] = {&mesh.primitive};
    VQ_LIGHT* lights[] = {&light_};
    ASSERT_EQ(ShadeTwoTone(primitives, 1, lights, 1, 8), 1);
    EXPECT_EQ(mesh.vertices[0].diffuse, c.facing);
    EXPECT_EQ(mesh.vertices[1].diffuse, c.away);
    if (c.balance == 0.5f) {
      EXPECT_EQ(mesh.vertices[2].diffuse, mid);  // d = 0
    }
  }
  TestMesh mesh({Vertex(0, 0, 0, 0, 0, 1), Vertex(0, 0, 10, 0, 0, 1), Vertex(1, 0, 0, 1, 0, 0)}, {0, 1, 2});
  for (VQ_VERTEX& v : mesh.vertices) v.diffuse = 0x12345678u;
  VQ_PRIMITIVE* primitives[] = {&mesh.primitive};
  EXPECT_EQ(ShadeTwoTone(primitives, 1, nullptr, 0, 8), 0);  // no lights: colours kept
  EXPECT_EQ(mesh.vertices[0].diffuse, 0x12345678u);
  VQ_LIGHT* lights[] = {&light_};
  g_params.param28 = BitsFromFloat(0.5f);
  ASSERT_EQ(ShadeTwoTone(primitives, 1, lights, 1, 8), 1);
  EXPECT_EQ(mesh.vertices[1].diffuse, mid);  // a vertex at the light: d = 0
}

TEST_F(InklineBands, BandsOfLightTerms) {
  struct Case {
    float d;
    int band;
  };
  for (const Case& c : {Case{-1, 0}, Case{-0.5f, 1}, Case{-0.01f, 1}, Case{0, 2}, Case{0.49f, 2}, Case{0.5f, 3}, Case{1, 3}})
    EXPECT_EQ(BandOf(c.d), c.band) << c.d;
}

TEST_F(InklineBands, SplittingAtBandBorders) {
  // An edge under one unit splits at its far end: the first piece is the whole triangle.
  BandTriangle small = {{3, 0, 3}, {Vertex(0, 0, 0, 0, 0, 1), Vertex(0.5f, 0, 0, 0, 0, -1), Vertex(0, 0.5f, 0, 0, 0, 1)}};
  BandPieces pieces;
  SplitBandTriangle(small, small, pieces, light_, 0);
  ASSERT_GE(pieces.count, 1);
  EXPECT_EQ(pieces.pieces[0].bands[0], 3);
  EXPECT_EQ(pieces.pieces[0].vertices[1].x, 0.5f);
  // A long edge splits where the band changes, never into more than 16 pieces.
  BandTriangle large = {{3, 0, 1}, {Vertex(0, 0, 0, 0, 0, 1), Vertex(8, 0, 0, 0, 0, -1), Vertex(0, 8, 0, 0, -0.7f, -0.7f)}};
  pieces.count = 0;
  SplitBandTriangle(large, large, pieces, light_, 0);
  EXPECT_GT(pieces.count, 2);
  EXPECT_LE(pieces.count, 16);
  // Zero-length edges cannot split: the triangle goes whole to its first band.
  BandTriangle point = {{3, 0, 1}, {Vertex(1, 1, 1, 0, 0, 1), Vertex(1, 1, 1, 0, 0, -1), Vertex(1, 1, 1, 1, 0, 0)}};
  pieces.count = 0;
  SplitBandTriangle(point, point, pieces, light_, 0);
  ASSERT_EQ(pieces.count, 1);
  EXPECT_EQ(pieces.pieces[0].bands[0], 3);
}

TEST_F(InklineBands, BandListsAndScreenCoordinates) {
  // Two triangles lit face on (band 3) and one facing away (band 0).
  TestMesh mesh({Vertex(-1, -1, 0, 0, 0, 1), Vertex(1, -1, 0, 0, 0, 1), Vertex(0, 0, 0, 0, 0, 1),
                 Vertex(-1, 1, 0, 0, 0, -1), Vertex(1, 1, 0, 0, 0, -1), Vertex(0, 2, 0, 0, 0, -1)},
                {0, 1, 2, 0, 2, 1, 3, 4, 5});
  VQ_PRIMITIVE* primitives[] = {&mesh.primitive};
  const int32_t images[] = {-1};
  ASSERT_EQ(LoadSketchTextures(primitives, 1, nullptr, 0, images), 1);
  VQ_CAMERA camera = FrontCamera();
  ASSERT_TRUE(vqBeginScene(&camera));
  VQ_LIGHT* lights[] = {&light_};
  EXPECT_EQ(BuildToonBands(primitives, 1, nullptr, 0, &camera, nullptr), 0);
  ASSERT_EQ(BuildToonBands(primitives, 1, lights, 1, &camera, nullptr), 1);
  EXPECT_EQ(ToonBandLists[3]->vertexCount, 6);
  EXPECT_EQ(ToonBandLists[0]->vertexCount, 3);
  EXPECT_EQ(ToonBandLists[1]->vertexCount, 0);
  EXPECT_EQ(ToonBandLists[2]->vertexCount, 0);
  EXPECT_EQ(ToonBandSources[0][2], 0);
  // The vertex on the line of sight lands at the centre of the whole-buffer viewport.
  const VQ_VERTEX& centre = ToonBandLists[3]->vertices[2];
  EXPECT_NEAR(centre.u, 0.5f, 1e-5);
  EXPECT_NEAR(centre.v, 0.5f, 1e-5);
  EXPECT_LT(ToonBandLists[3]->vertices[0].u, 0.5f);
  EXPECT_GT(ToonBandLists[3]->vertices[0].v, 0.5f);  // below the centre: y grows downwards
}

TEST_F(InklineBands, BandListsGrow) {
  std::vector<VQ_VERTEX> vertices;
  std::vector<uint32_t> indices;
  for (int t = 0; t < 1000; ++t) {
    for (int k = 0; k < 3; ++k) {
      indices.push_back(static_cast<uint32_t>(vertices.size()));
      vertices.push_back(Vertex(static_cast<float>(t), static_cast<float>(k), 0, 0, 0, 1));
    }
  }
  TestMesh mesh(vertices, indices);
  VQ_PRIMITIVE* primitives[] = {&mesh.primitive};
  const int32_t images[] = {-1};
  ASSERT_EQ(LoadSketchTextures(primitives, 1, nullptr, 0, images), 1);
  VQ_CAMERA camera = FrontCamera();
  light_.position[0] = 500;
  light_.position[2] = 1.0e6f;
  VQ_LIGHT* lights[] = {&light_};
  ASSERT_EQ(BuildToonBands(primitives, 1, lights, 1, &camera, nullptr), 1);
  EXPECT_EQ(ToonBandLists[3]->vertexCount, 3000);
  EXPECT_GE(ToonBandCapacity[3], 3000);
  EXPECT_EQ(ToonBandSources[3][2999], 0);
}

}  // namespace
}  // namespace inkline_internal
