// The mesh topology: shared edges by vertex index, borders, creases at the crease angle from
// the geometry's own normals, and the scenes it refuses.
#include <cmath>

#include "feature_edges.h"
#include "internal_fixture.h"
#include "mesh_topology.h"
#include "test_scenes/render_case.h"
#include "test_scenes/test_scene.h"

namespace inkline_internal {
namespace {

constexpr double kDegree = 3.1415926535 / 180.0;

class InklineTopology : public InklineInternal {};

int Creases(const MeshTopology& t) {
  int n = 0;
  for (const MeshEdge& e : t.edges) n += e.crease;
  return n;
}
int Borders(const MeshTopology& t) {
  int n = 0;
  for (const MeshEdge& e : t.edges) n += e.triangleB == kNoTriangle;
  return n;
}

TEST_F(InklineTopology, SharedAndSeparateEdges) {
  struct Case {
    const char* name;
    TestMesh mesh;
    int edges, borders;
  };
  // Two triangles sharing (1, 2); then the same shape with the shared corners repeated under
  // other indices, which shares nothing.
  Case cases[] = {
      {"shared", TestMesh({At(0, 0, 0), At(1, 0, 0), At(0, 1, 0), At(1, 1, 0.5f)}, {0, 1, 2, 2, 1, 3}), 5, 4},
      {"coincident", TestMesh({At(0, 0, 0), At(1, 0, 0), At(0, 1, 0), At(0, 1, 0), At(1, 0, 0), At(1, 1, 0.5f)},
                              {0, 1, 2, 3, 4, 5}),
       6, 6},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    VQ_PRIMITIVE* geometry[] = {&c.mesh.primitive};
    ASSERT_EQ(BuildMeshTopology(geometry, 1), 1);
    const MeshTopology& t = *CurrentMeshTopology();
    EXPECT_EQ(static_cast<int>(t.edges.size()), c.edges);
    EXPECT_EQ(Borders(t), c.borders);
    for (const MeshEdge& e : t.edges) {
      EXPECT_EQ(e.crease, e.triangleB == kNoTriangle ? 1 : e.crease);  // every border is marked
      EXPECT_EQ(e.index, &e - t.edges.data());
    }
  }
  // The shared edge of the first case: made by triangle 0, then used by triangle 1.
  VQ_PRIMITIVE* geometry[] = {&cases[0].mesh.primitive};
  ASSERT_EQ(BuildMeshTopology(geometry, 1), 1);
  const MeshTopology& t = *CurrentMeshTopology();
  const MeshEdge& shared = t.edges[t.triangleEdges[3 * 1 + 0]];  // (2, 1) of triangle 1
  EXPECT_EQ(shared.vertexA, 1);
  EXPECT_EQ(shared.vertexB, 2);
  EXPECT_EQ(shared.triangleA, 0);
  EXPECT_EQ(shared.triangleB, 1);
  EXPECT_EQ(t.triangleEdges[3 * 0 + 2], shared.index);  // (1, 2) of triangle 0
}

TEST_F(InklineTopology, WeldedCubeCreasesAfterLoadingAndAfterARender) {
  auto scene = testscenes::MakeCubeScene();
  PX_SCENE& s = scene->record();
  ASSERT_EQ(s.geometryCount, 1);
  g_params.param15CreaseAngle = 60.0f;
  ASSERT_EQ(BuildMeshTopology(s.geometry, s.geometryCount), 1);
  const MeshTopology& t = *CurrentMeshTopology();
  EXPECT_EQ(t.edges.size(), 18u);
  EXPECT_EQ(Borders(t), 0);
  // Right after loading: the twelve cube edges, not the six face diagonals.
  EXPECT_EQ(Creases(t), 12);
  struct Angle {
    double degrees;
    int creases;
  };
  for (const Angle& a : {Angle{60, 12}, Angle{89, 12}, Angle{91, 0}, Angle{180, 0}}) {
    SCOPED_TRACE(a.degrees);
    RemarkCreaseEdges(a.degrees * kDegree);
    EXPECT_EQ(Creases(t), a.creases);
  }
  // After a render the records hold view-space normals: the same angles.
  testscenes::RenderRequest request;
  request.style = 0;
  request.options.width = request.options.height = 32;
  testscenes::RenderResult result;
  ASSERT_TRUE(testscenes::RenderSceneWith(InProcessRenderer(), request, *scene, &result));
  ASSERT_EQ(result.rendered, 1);
  RemarkCreaseEdges(60 * kDegree);
  EXPECT_EQ(Creases(*CurrentMeshTopology()), 12);
  RemarkCreaseEdges(3.1415926535);
  EXPECT_EQ(Creases(*CurrentMeshTopology()), 0);
}

// A fold back onto itself: the dot product of the normals may round below -1.
TEST_F(InklineTopology, FoldedPairIsACrease) {
  TestMesh mesh({At(0, 0, 0), At(1, 0.3f, 0.1f), At(0.2f, 1, 0.7f), At(0.2f, 1, 0.7f)}, {0, 1, 2, 1, 0, 3});
  VQ_PRIMITIVE* geometry[] = {&mesh.primitive};
  g_params.param15CreaseAngle = 170.0f;
  ASSERT_EQ(BuildMeshTopology(geometry, 1), 1);
  const MeshTopology& t = *CurrentMeshTopology();
  const MeshEdge& shared = t.edges[t.triangleEdges[3 * 1 + 0]];
  ASSERT_NE(shared.triangleB, kNoTriangle);
  EXPECT_EQ(shared.crease, 1);
}

TEST_F(InklineTopology, RefusedScenes) {
  TestMesh good({At(0, 0, 0), At(1, 0, 0), At(0, 1, 0)}, {0, 1, 2});
  TestMesh badIndex({At(0, 0, 0), At(1, 0, 0), At(0, 1, 0)}, {0, 1, 3});
  VQ_PRIMITIVE* one[] = {&good.primitive};
  VQ_PRIMITIVE* bad[] = {&badIndex.primitive};
  std::vector<VQ_PRIMITIVE*> many(kMaxGeometryPrimitives + 1, &good.primitive);
  EXPECT_EQ(BuildMeshTopology(nullptr, 0), -3);
  EXPECT_EQ(BuildMeshTopology(one, 0), -3);
  EXPECT_EQ(BuildMeshTopology(bad, 1), 0);
  EXPECT_EQ(BuildMeshTopology(many.data(), kMaxGeometryPrimitives + 1), 0);
  EXPECT_EQ(BuildMeshTopology(many.data(), kMaxGeometryPrimitives), 1);
  EXPECT_EQ(CurrentMeshTopology()->triangles.size(), static_cast<size_t>(kMaxGeometryPrimitives));
}

}  // namespace
}  // namespace inkline_internal
