#include "shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "export_3ds.h"
#include "import_3ds.h"
#include "matrix.h"
#include "model_pose.h"
#include "scx_source.h"
#include "testsupport/temp_dir.h"

namespace {

using engine::Model;
using engine::ModelMesh;
using engine::Vec3;

Vec3 At(const std::vector<float>& v, uint32_t i) { return {v[i * 3], v[i * 3 + 1], v[i * 3 + 2]}; }

// Signed volume by the divergence theorem: positive and equal to the solid's volume only when
// every triangle of a closed mesh is wound counter-clockwise seen from outside.
double SignedVolume(const ModelMesh& mesh) {
  double volume = 0;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vec3 a = At(mesh.positions, mesh.indices[t]), b = At(mesh.positions, mesh.indices[t + 1]),
               c = At(mesh.positions, mesh.indices[t + 2]);
    volume += a.Dot(b.Cross(c)) / 6;
  }
  return volume;
}

// The stored normal of each corner points to the side its triangle faces.
void ExpectNormalsAgreeWithWinding(const ModelMesh& mesh) {
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vec3 a = At(mesh.positions, mesh.indices[t]), b = At(mesh.positions, mesh.indices[t + 1]),
               c = At(mesh.positions, mesh.indices[t + 2]);
    const Vec3 n = (b - a).Cross(c - a);
    if (n.Length() < 1e-12) continue;
    for (int k = 0; k < 3; ++k) ASSERT_GT(n.Dot(At(mesh.normals, mesh.indices[t + k])), 0) << "triangle " << t / 3;
  }
}

Model Compile(const std::string& text) {
  Model model;
  std::string error;
  EXPECT_TRUE(scxc::CompileScxSource(text, "t.scxsrc", model, error)) << error;
  return model;
}

double PolygonArea(const std::vector<scxc::Point2>& p) {
  double area = 0;
  for (size_t i = 0; i < p.size(); ++i) area += p[i].x * p[(i + 1) % p.size()].z - p[(i + 1) % p.size()].x * p[i].z;
  return area / 2;
}

TEST(Shapes, ClosedSolidsEncloseTheirVolumeFacingOut) {
  const double pi = engine::kPi;
  struct Case {
    const char* source;
    double volume;
    double tolerance;  // relative; curved solids are polygons
  };
  const Case cases[] = {
      {"torus major=0.4 minor=0.1 rings=64 segments=32", 2 * pi * pi * 0.4 * 0.01, 0.01},
      // A rounded box is its inner box grown by a ball of the radius.
      {"roundbox size=1,0.6,0.4 radius=0.1 steps=8",
       0.8 * 0.4 * 0.2 + 2 * 0.1 * (0.8 * 0.4 + 0.4 * 0.2 + 0.8 * 0.2) + pi * 0.01 * 1.4 + 4 * pi / 3 * 0.001, 0.01},
      {"extrude depth=0.5 points=0,0,1,0,1,1,0.5,1,0.5,2,0,2", 1.5 * 0.5, 1e-6},  // an L: concave
      {"extrude depth=0.2 shape=star size=1,1", -1, 0},
      {"extrude depth=0.2 shape=heart size=1,0.9", -1, 0},
      {"frame shape=oval size=1,1 width=0.1 depth=0.1", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const Model model = Compile(std::string("mesh name=m\n") + c.source + "\n");
    ASSERT_EQ(model.meshes.size(), 1u);
    const double volume = SignedVolume(model.meshes[0]);
    EXPECT_GT(volume, 0);
    if (c.volume > 0) EXPECT_NEAR(volume, c.volume, c.volume * c.tolerance);
    ExpectNormalsAgreeWithWinding(model.meshes[0]);
  }
}

TEST(Shapes, NamedOutlinesFillTheirBoxCounterClockwise) {
  for (const char* name : {"rect", "round", "oval", "star", "heart", "hexagon", "diamond", "arch"}) {
    SCOPED_TRACE(name);
    const auto outline = scxc::NamedOutline(name, 2, 1);
    ASSERT_GE(outline.size(), 4u);
    EXPECT_GT(PolygonArea(outline), 0);
    double minX = 9, maxX = -9, minZ = 9, maxZ = -9;
    for (const auto& p : outline) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    EXPECT_NEAR(minX, -1, 1e-9);
    EXPECT_NEAR(maxX, 1, 1e-9);
    EXPECT_NEAR(minZ, -0.5, 1e-9);
    EXPECT_NEAR(maxZ, 0.5, 1e-9);
  }
  EXPECT_TRUE(scxc::NamedOutline("blob", 1, 1).empty());
}

// The picture panel covers the inset outline once: its area, UVs spanning 0..1, facing the front.
TEST(Shapes, PanelCoversTheOutlineOnceFacingTheFront) {
  const Model model = Compile("mesh name=p part=1\npanel shape=hexagon size=1,1\n");
  const ModelMesh& mesh = model.meshes[0];
  double area = 0;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vec3 a = At(mesh.positions, mesh.indices[t]), b = At(mesh.positions, mesh.indices[t + 1]),
               c = At(mesh.positions, mesh.indices[t + 2]);
    const Vec3 n = (b - a).Cross(c - a);
    EXPECT_LT(n.y, 0);
    area += n.Length() / 2;
  }
  EXPECT_NEAR(area, PolygonArea(scxc::NamedOutline("hexagon", 1, 1)), 1e-6);
  float minU = 9, maxU = -9;
  for (size_t i = 0; i < mesh.uvs.size(); i += 2) minU = std::min(minU, mesh.uvs[i]), maxU = std::max(maxU, mesh.uvs[i]);
  EXPECT_FLOAT_EQ(minU, 0);
  EXPECT_FLOAT_EQ(maxU, 1);
}

TEST(Shapes, BadShapesNameTheLine) {
  const struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"mesh name=m\nextrude depth=0.2 points=0,0,1,1,2,2\n", "t.scxsrc:2: the outline is not a simple polygon"},
      {"mesh name=m\nextrude depth=0.2 points=0,0,1\n", "t.scxsrc:2: points needs three x,z pairs or more"},
      {"mesh name=m\nframe shape=blob\n", "t.scxsrc:2: unknown shape \"blob\""},
      {"mesh name=m\ntorus major=0.1 minor=0.2\n", "t.scxsrc:2: torus needs major > minor > 0"},
      {"mesh name=m\nroundbox size=1,0,1\n", "t.scxsrc:2: roundbox needs positive sides and radius"},
  };
  for (const auto& c : cases) {
    Model model;
    std::string error;
    EXPECT_FALSE(scxc::CompileScxSource(c.source, "t.scxsrc", model, error));
    EXPECT_EQ(error, c.message);
  }
}

// What the exporter writes, assimp's importer (the engine's) reads back with the same
// triangles and colours.
TEST(Shapes, ThreeDsExportReadsBackThroughTheEngine) {
  const Model model = Compile(
      "material name=red color=0.8,0.1,0.1 part=2\nmaterial name=blue color=0.1,0.2,0.9 part=2\n"
      "mesh name=a material=0\ntorus major=0.4 minor=0.1 rings=16 segments=8\n"
      "mesh name=b material=1\nbox size=0.2,0.2,0.2\n"
      "node name=a meshes=0\nnode name=b meshes=1 pos=0,0,0.5\n");
  testsupport::TempDir dir;
  const std::string path = (dir / "m.3ds").string();
  std::string error;
  ASSERT_TRUE(scxc::Export3ds(model, path, error)) << error;
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Model back;
  ASSERT_TRUE(engine::Import3ds(bytes.data(), bytes.size(), engine::I3DS_FILE_MATERIALS, "", back, error)) << error;
  EXPECT_EQ(back.TriangleCount(), model.TriangleCount());
  // Posed as the engine poses it, the second node stands above the first: z stays up.
  const std::vector<engine::Mat4> matrices = engine::NodeMatrices(back);
  double minZ = 1e9, maxZ = -1e9, minY = 1e9, maxY = -1e9;
  for (size_t n = 0; n < back.nodes.size(); ++n)
    for (uint32_t m : back.nodes[n].meshes)
      for (size_t i = 0; i < back.meshes[m].VertexCount(); ++i) {
        const Vec3 p = matrices[n].Point(At(back.meshes[m].positions, static_cast<uint32_t>(i)));
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y), minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
      }
  EXPECT_NEAR(maxZ, 0.6, 1e-4);
  EXPECT_NEAR(minZ, -0.1, 1e-4);
  EXPECT_NEAR(maxY - minY, 1.0, 1e-4);
  bool red = false, blue = false;
  for (const auto& m : back.materials) {
    red |= std::abs(m.record.fColor[0] - 0.8f) < 0.01f && std::abs(m.record.fColor[2] - 0.1f) < 0.01f;
    blue |= std::abs(m.record.fColor[2] - 0.9f) < 0.01f;
  }
  EXPECT_TRUE(red && blue);
}

}  // namespace
