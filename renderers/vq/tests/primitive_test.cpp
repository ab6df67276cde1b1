#include <cstring>
#include <vector>

#include "kit_fixture.h"

namespace {

VQ_VERTEX V(float x, float y, float z = 0.5f, uint32_t color = 0xFFFFFFFF) {
  VQ_VERTEX v{};
  v.x = x;
  v.y = y;
  v.z = z;
  v.diffuse = color;
  return v;
}

class PrimitiveTest : public RasterTest {
 protected:
  // A camera over the whole buffer with identity transforms, so positions are device
  // coordinates (-1..1, y up) and the clip volume is (-1, 1) in x and y, near 0.01, far 1.
  void StartDevice(int w, int h) {
    Start(w, h);
    VQ_CAMERA cam{};
    cam.dir[2] = 1;
    cam.up[1] = 1;
    cam.nearZ = 1;
    cam.farZ = 100;
    cam.fov = 1;
    cam.aspect = 1;
    vqSetClearColor(0, 0, 0);
    vqBeginScene(&cam);
    vqSetRenderState(VQRS_CULLMODE, VQ_CULL_NONE);
    float identity[16];
    vqMatIdentity(identity);
    vqSetTransform(VQ_VIEW, identity);
    vqSetTransform(VQ_PROJECTION, identity);
  }
  int Draw(int type, int mode, std::vector<VQ_VERTEX> vertices, std::vector<uint32_t> indices = {}) {
    VQ_PRIMITIVE p{};
    p.type = type;
    p.mode = mode;
    p.vertices = vertices.data();
    p.vertexCount = static_cast<int>(vertices.size());
    if (!indices.empty()) {
      p.flags = VQ_PRIM_INDEXED;
      p.indices = indices.data();
      p.indexCount = static_cast<int>(indices.size());
    }
    return vqDrawPrimitive(&p);
  }
};

TEST_F(PrimitiveTest, ElementCountsPerType) {
  Start(16, 4);
  vqSetRenderState(VQRS_CLIPPING, 0);
  // Screen positions (mode 0): points on row 0, horizontal lines on rows 1 to 3.
  const struct {
    const char* name;
    int type;
    std::vector<VQ_VERTEX> vertices;
    int pixels;
  } cases[] = {
      {"points", VQ_POINTLIST, {V(0, 0), V(2, 0), V(4, 0)}, 3},
      {"line list of 5 draws 2 lines", VQ_LINELIST, {V(0, 1), V(3, 1), V(5, 1), V(8, 1), V(12, 1)}, 8},
      {"line strip of 1 draws nothing", VQ_LINESTRIP, {V(0, 1)}, 0},
      {"line strip of 3", VQ_LINESTRIP, {V(0, 2), V(3, 2), V(3, 3)}, 5},
      {"triangle list of 7 draws 2", VQ_TRIANGLELIST,
       {V(0, 0), V(2, 0), V(0, 2), V(5, 0), V(7, 0), V(5, 2), V(10, 0)}, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vqClear(3);
    EXPECT_EQ(Draw(c.type, 0, c.vertices), 1);
    EXPECT_EQ(Count(), c.pixels);
  }
}

TEST_F(PrimitiveTest, RefusedPrimitives) {
  Start(4, 4);
  vqSetRenderState(VQRS_CLIPPING, 0);
  const std::vector<VQ_VERTEX> tri = {V(0, 0), V(3, 0), V(0, 3)};
  const struct {
    int type;
    std::vector<uint32_t> indices;
    const char* message;
  } cases[] = {
      {5, {}, "VQ:vqDrawPrimitive:Unsupported primitive type : 5\n"},
      {6, {}, "VQ:vqDrawPrimitive:Unsupported primitive type : 6\n"},
      {0, {}, "VQ:vqDrawPrimitive:Unknown primitive type : 0\n"},
      {7, {}, "VQ:vqDrawPrimitive:Unknown primitive type : 7\n"},
      {4, {0, 1, 3}, "VQ:vqDrawPrimitive:Index 3 out of range (3 vertices)\n"},
  };
  for (const auto& c : cases) {
    debug_.clear();
    EXPECT_EQ(Draw(c.type, 0, tri, c.indices), 0);
    EXPECT_EQ(debug_.text(), c.message);
    EXPECT_EQ(Count(), 0);
  }
  vqCloseRenderer();
  EXPECT_EQ(Draw(4, 0, tri), 0);
}

TEST_F(PrimitiveTest, TrivialRejection) {
  StartDevice(8, 8);
  const struct {
    const char* name;
    std::vector<VQ_VERTEX> vertices;
    bool drawn;
  } cases[] = {
      {"all below the bottom", {V(-0.5f, -1.5f), V(0.5f, -1.5f), V(0, -2)}, false},
      {"above, below and inside", {V(-0.5f, 1.5f), V(0.5f, -1.5f), V(0, 0)}, true},
      {"beyond far", {V(-0.5f, 0, 2), V(0.5f, 0, 2), V(0, 0.5f, 2)}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vqClear(3);
    EXPECT_EQ(Draw(VQ_TRIANGLELIST, VQ_MODE_TRANSFORM, c.vertices), 1);
    EXPECT_EQ(Count() > 0, c.drawn);
  }
  // Indexed: rejected per triangle through the indices, the vertex array shared.
  vqClear(3);
  const std::vector<VQ_VERTEX> shared = {V(-1, 1), V(1, 1), V(-1, -1), V(-0.5f, -1.5f), V(0.5f, -1.5f), V(0, -2)};
  EXPECT_EQ(Draw(VQ_TRIANGLELIST, VQ_MODE_TRANSFORM, shared, {3, 4, 5, 0, 1, 2}), 1);
  EXPECT_GT(Count(), 0);
  EXPECT_NE(Pixel(0, 0), 0xFF000000u);
  // Screen positions with clipping on are compared with device coordinates: rejected.
  vqClear(3);
  EXPECT_EQ(Draw(VQ_TRIANGLELIST, 0, {V(2, 2), V(6, 2), V(2, 6)}), 1);
  EXPECT_EQ(Count(), 0);
}

TEST_F(PrimitiveTest, ElementsBehindTheEyeAreDropped) {
  Start(16, 16);
  VQ_CAMERA cam{};
  cam.dir[2] = 1;
  cam.up[1] = 1;
  cam.nearZ = 1;
  cam.farZ = 100;
  cam.fov = 1.5f;
  cam.aspect = 1;
  vqBeginScene(&cam);
  vqSetRenderState(VQRS_CULLMODE, VQ_CULL_NONE);
  for (int clipping : {1, 0}) {
    SCOPED_TRACE(clipping);
    vqSetRenderState(VQRS_CLIPPING, clipping);
    vqClear(3);
    // One corner behind the eye (z < 0): projected it would land mirrored across the screen.
    EXPECT_EQ(Draw(VQ_TRIANGLELIST, VQ_MODE_TRANSFORM, {V(-1, -1, 5), V(1, -1, 5), V(0, 1, -3)}), 1);
    EXPECT_EQ(Draw(VQ_LINESTRIP, VQ_MODE_TRANSFORM, {V(-1, 0, 5), V(1, 0, -5), V(1, 1, 5), V(-1, 1, 5)}), 1);
    // Only the strip's last segment, wholly in front, is drawn.
    int lit = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) lit += Pixel(x, y) != 0xFF000000u;
    EXPECT_GT(lit, 0);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(Pixel(x, 8), 0xFF000000u) << x;
  }
}

TEST_F(PrimitiveTest, LitTriangleThroughThePipeline) {
  StartDevice(8, 8);
  VQ_LIGHT light{};
  light.type = VQ_LIGHT_DIRECTIONAL;
  light.color[0] = light.color[1] = light.color[2] = 1;
  light.direction[2] = -1;
  vqSetLight(0, &light);
  vqEnableLight(0);
  VQ_MATERIAL m{};
  m.ambient[3] = 1;
  m.diffuse[0] = 1;
  m.diffuse[1] = 0.5f;
  vqSetMaterial(&m);
  std::vector<VQ_VERTEX> tri = {V(-1, 1), V(1, 1), V(-1, -1)};
  for (auto& v : tri) v.nz = -1;
  EXPECT_EQ(Draw(VQ_TRIANGLELIST, VQ_MODE_LIT, tri), 1);
  EXPECT_EQ(Pixel(1, 1), 0xFFFF7F00u);
}

TEST(Primitive, CreateCloneDeleteOwnership) {
  VQ_PRIMITIVE* p = vqCreatePrimitive(VQ_TRIANGLELIST, VQ_MODE_LIT, 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->flags, 3);
  EXPECT_EQ(p->vertices, nullptr);
  VQ_VERTEX vertices[3] = {V(1, 2, 3), V(4, 5, 6), V(7, 8, 9)};
  uint32_t indices[3] = {2, 1, 0};
  VQ_TEXTURE texture{};
  p->vertices = vertices;
  p->vertexCount = 3;
  p->indices = indices;
  p->indexCount = 3;
  p->texture = &texture;
  p->flags |= 0x4000 | 0x8000;
  p->firstWord = 11;
  p->rendererWords[6] = 66;
  p->material.power = 5;
  VQ_PRIMITIVE* clone = vqClonePrimitive(p);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->flags, 3 | 4 | 8 | 0x4000 | 0x8000);
  EXPECT_NE(clone->vertices, vertices);
  EXPECT_NE(clone->indices, indices);
  EXPECT_EQ(std::memcmp(clone->vertices, vertices, sizeof vertices), 0);
  EXPECT_EQ(clone->indices[0], 2u);
  EXPECT_EQ(clone->vertexCapacity, 3);
  EXPECT_EQ(clone->indexCapacity, 3);
  EXPECT_EQ(clone->texture, &texture);  // shared, not copied
  EXPECT_EQ(clone->firstWord, 11);
  EXPECT_EQ(clone->rendererWords[6], 66);
  EXPECT_EQ(clone->material.power, 5);
  vqDeletePrimitive(clone);
  EXPECT_EQ(p->vertices[2].x, 7);  // the source is intact
  // Flags 2 only: the record is freed, the caller's arrays are not (the sanitizer would object).
  vqDeletePrimitive(p);
  VQ_PRIMITIVE onStack{};
  onStack.vertices = vertices;
  onStack.vertexCount = 3;
  vqDeletePrimitive(&onStack);
  vqDeletePrimitive(nullptr);
}

TEST(Primitive, Bounds) {
  const struct {
    std::vector<VQ_VERTEX> vertices;
    float bounds[6];
  } cases[] = {
      {{V(1, 2, 3)}, {1, 2, 3, 1, 2, 3}},
      {{V(1, -2, 3), V(-4, 5, 0)}, {1, 5, 3, -4, -2, 0}},
      {{}, {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 3.4028235e38f}},
  };
  for (auto c : cases) {
    VQ_PRIMITIVE p{};
    p.vertices = c.vertices.data();
    p.vertexCount = static_cast<int>(c.vertices.size());
    float b[6];
    vqGetPrimitiveBounds(&p, b);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(b[i], c.bounds[i]) << i;
  }
}

TEST(Primitive, TransformAndProject) {
  VQ_VERTEX v[1] = {V(1, 0, 0)};
  v[0].nx = 1;
  VQ_PRIMITIVE p{};
  p.mode = VQ_MODE_LIT;
  p.vertices = v;
  p.vertexCount = 1;
  // Rotate 90 degrees about z, scale by 2, translate by (0, 0, 10): normals stay unit length.
  const float m[16] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 10, 1};
  vqTransformPrimitive(&p, m);
  EXPECT_FLOAT_EQ(v[0].x, 0);
  EXPECT_FLOAT_EQ(v[0].y, 2);
  EXPECT_FLOAT_EQ(v[0].z, 10);
  EXPECT_NEAR(v[0].nx, 0, 1e-6);
  EXPECT_NEAR(v[0].ny, 1, 1e-6);
  // Projection only: x = (x' + 1) W / 2, y = H - (y' + 1) H / 2, first normal word 1 / w.
  VQ_CAMERA cam{};
  cam.nearZ = 1;
  cam.farZ = 11;
  cam.fov = 1.5707964f;
  cam.aspect = 1;
  cam.viewportWidth = 100;
  cam.viewportHeight = 50;
  vqProjectPrimitive(&p, nullptr, &cam, VQ_PROJECT_PROJECTION);
  EXPECT_NEAR(v[0].x, 50, 1e-4);
  EXPECT_NEAR(v[0].y, 25 - 0.2f * 25, 1e-4);
  EXPECT_NEAR(v[0].z, 11.0f / 10.0f * (1.0f - 1.0f / 10.0f), 1e-6);
  EXPECT_NEAR(v[0].nx, 0.1f, 1e-7);
}

}  // namespace
