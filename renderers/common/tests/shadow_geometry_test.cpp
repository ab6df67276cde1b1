#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "renderer_common/shadow_passes.h"

namespace {

VQ_PRIMITIVE Primitive(std::vector<VQ_VERTEX>& vertices) {
  VQ_PRIMITIVE p{};
  p.type = VQ_TRIANGLELIST;
  p.vertices = vertices.data();
  p.vertexCount = static_cast<int>(vertices.size());
  return p;
}

TEST(ShadowGeometry, ProjectedVerticesLieOnTheLineFromTheLight) {
  std::vector<VQ_VERTEX> vertices(4), projected(4);
  const float points[4][3] = {{1, 2, 3}, {-4, 0.5f, 1}, {0, 0, 0}, {7, -3, 5.5f}};
  for (int i = 0; i < 4; ++i) {
    vertices[i].x = points[i][0];
    vertices[i].y = points[i][1];
    vertices[i].z = points[i][2];
  }
  VQ_PRIMITIVE source = Primitive(vertices), clone = Primitive(projected);
  VQ_PRIMITIVE* sources[] = {&source};
  VQ_PRIMITIVE* clones[] = {&clone};
  VQ_LIGHT light{};
  light.position[0] = 2;
  light.position[1] = -1;
  light.position[2] = 12;
  VQ_LIGHT* lights[] = {&light};
  const float d = -2.5f;
  ASSERT_EQ(ProjectShadowGeometry(sources, 1, lights, 1, clones, d, 0, 0xFF102030u), 1);
  for (int i = 0; i < 4; ++i) {
    const double t = (d - 12.0) / (points[i][2] - 12.0);
    EXPECT_NEAR(projected[i].x, 2 + t * (points[i][0] - 2), 1e-4) << i;
    EXPECT_NEAR(projected[i].y, -1 + t * (points[i][1] + 1), 1e-4) << i;
    EXPECT_EQ(projected[i].z, d);
    EXPECT_EQ(projected[i].diffuse, 0xFF102030u);
    EXPECT_EQ(projected[i].specular, 0u);
  }
  EXPECT_EQ(ProjectShadowGeometry(sources, 1, lights, 0, clones, d, 0, 0), 0);
}

TEST(ShadowGeometry, SceneBoundsCoverEveryPrimitive) {
  std::vector<VQ_VERTEX> a(2), b(1);
  a[0].x = -1, a[0].y = 2, a[0].z = 3;
  a[1].x = 4, a[1].y = -5, a[1].z = 0;
  b[0].x = 0, b[0].y = 9, b[0].z = -7;
  VQ_PRIMITIVE pa = Primitive(a), pb = Primitive(b);
  VQ_PRIMITIVE* list[] = {&pa, &pb};
  float box[6];
  SceneBounds(box, list, 2);
  const float expected[6] = {4, 9, 3, -1, -5, -7};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(box[k], expected[k]) << k;
  SceneBounds(box, list, 0);
  EXPECT_EQ(box[0], -FLT_MAX);
  EXPECT_EQ(box[3], FLT_MAX);
}

TEST(ShadowGeometry, ColourWordTruncatesEachChannel) {
  const float color[3] = {0.5f, 1.0f, 0.999f};
  EXPECT_EQ(ShadowColorWord(color), 0xFF7FFFFEu);
}

}  // namespace
