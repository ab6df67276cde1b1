// The scene written as a model file: what the file holds, and that it reopens as the same
// picture with the object transform kept in the record.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine_fixture.h"
#include "model_cache.h"
#include "scene_export.h"
#include "scx_format.h"

namespace engine_test {
namespace {

namespace fs = std::filesystem;

std::vector<bool> Covered(const Picture& p) {
  std::vector<bool> mask(static_cast<size_t>(p.width) * p.height);
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = p.bgra[i * 4 + 3] == 255;
  return mask;
}

size_t Differing(const std::vector<bool>& a, const std::vector<bool>& b) {
  size_t n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

struct Scene {
  const char* name;
  void (*set)(ImageDesc&);
};

const Scene kScenes[] = {
    {"text with the studio material on its face",
     [](ImageDesc& d) {
       SetText(d, "Effect", EFFECT_PHONG);
       d.oSceneDesc.iMatTarget = 1;
       const float red[3] = {0.9f, 0.1f, 0.1f};
       std::memcpy(d.oSceneDesc.fMatColor, red, sizeof red);
     }},
    {"sphere moved, turned and scaled",
     [](ImageDesc& d) {
       std::strcpy(d.oSceneDesc.szModelPath, ".\\System\\sphere.scx");
       d.oSceneDesc.oStyle.effectCode = EFFECT_QUICK_PREVIEW;
       GetStyleInfo2(EFFECT_QUICK_PREVIEW, &d, 0);
       d.oAnmDesc.fPosition[0] = 20;
       d.oAnmDesc.fRotation[1] = 30;
       d.oAnmDesc.fScale[1] = 1.5f;
     }},
    {"logo model", [](ImageDesc& d) {
       std::strcpy(d.oSceneDesc.szModelPath, ".\\System\\Light-logo.scx");
       d.oSceneDesc.oStyle.effectCode = EFFECT_QUICK_PREVIEW;
       GetStyleInfo2(EFFECT_QUICK_PREVIEW, &d, 0);
       d.oAnmDesc.fRotation[0] = 25;
     }}};

TEST(SceneExport, TheWrittenModelReopensAsTheSamePicture) {
  for (const Scene& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    ImageDesc& desc = DefaultRecord(96, 96);
    scene.set(desc);
    if (!Draws(desc.oSceneDesc.oStyle.effectCode)) continue;
    const std::string path = (Scratch() / "export.scx").string();
    fs::remove(path);
    desc.oOutputDesc.iOutputFlags = 0x80;
    std::snprintf(desc.oOutputDesc.szOutputPath, sizeof desc.oOutputDesc.szOutputPath, "%s", path.c_str());
    ASSERT_EQ(GenerateImage2(&desc), 1);
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(desc.oOutputDesc.iOutputBytes, static_cast<int32_t>(fs::file_size(path)));
    EXPECT_NE(IsValidModel(path.c_str()), 0);
    const std::vector<bool> before = Covered(Content(desc));

    // The file is an object model whose rest box is already normalised.
    engine::Model model;
    std::string error;
    ASSERT_TRUE(engine::ReadScxFile(path.c_str(), model, error)) << error;
    EXPECT_EQ(model.kind, engine::SCX_KIND_OBJECT);
    EXPECT_FALSE(model.text.has_value());
    const engine::Box box = engine::RestBox(model, engine::NodeMatrices(model));
    EXPECT_NEAR(box.LongestSide(), 1.0, 1e-4);
    EXPECT_NEAR(box.Centre().x, 0, 1e-4);
    EXPECT_NEAR(box.Centre().y, 0, 1e-4);

    // Reopened with the record's transform and no text: the same coverage.
    desc.oOutputDesc.iOutputFlags = 0;
    desc.oSceneDesc.iMatTarget = 0;
    desc.oMaterial.iTarget = 0;
    std::snprintf(desc.oSceneDesc.szModelPath, sizeof desc.oSceneDesc.szModelPath, "%s", path.c_str());
    ASSERT_EQ(GenerateImage2(&desc), 1);
    const std::vector<bool> after = Covered(Content(desc));
    EXPECT_GT(Count(after), 300u);
    EXPECT_LE(Differing(before, after) * 200, before.size()) << Differing(before, after) << " pixels differ";
  }
}

TEST(SceneExport, TheStudioMaterialIsWrittenOnThePartItShowsOn) {
  ImageDesc& desc = DefaultRecord(64, 64);
  SetText(desc, "Ab", EFFECT_QUICK_PREVIEW);
  desc.oSceneDesc.iMatTarget = 1;
  const float red[3] = {0.9f, 0.1f, 0.2f};
  std::memcpy(desc.oSceneDesc.fMatColor, red, sizeof red);
  const std::string path = (Scratch() / "material.scx").string();
  desc.oOutputDesc.iOutputFlags = 0x80;
  std::snprintf(desc.oOutputDesc.szOutputPath, sizeof desc.oOutputDesc.szOutputPath, "%s", path.c_str());
  ASSERT_EQ(GenerateImage2(&desc), 1);
  engine::Model model;
  std::string error;
  ASSERT_TRUE(engine::ReadScxFile(path.c_str(), model, error)) << error;
  int faces = 0, sides = 0;
  for (const engine::ModelMesh& mesh : model.meshes) {
    ASSERT_LT(mesh.material, model.materials.size());
    const MaterialRecord& m = model.materials[mesh.material].record;
    EXPECT_EQ(m.iTarget, static_cast<int32_t>(mesh.part));
    const bool studio = std::memcmp(m.fColor, red, sizeof red) == 0;
    EXPECT_EQ(studio, mesh.part == engine::PART_FACE) << mesh.name;
    (mesh.part == engine::PART_FACE ? faces : sides)++;
  }
  EXPECT_GT(faces, 0);
  EXPECT_GT(sides, 0);
}

TEST(SceneExport, OwnTracksLatticeAndTypesStayWithTheNodesTheyMove) {
  engine::Model model;
  engine::ModelMesh mesh;
  mesh.positions = {10, 0, 0, 14, 0, 0, 10, 2, 0, 10, 0, 1};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  model.meshes.push_back(mesh);
  engine::ModelNode parent, child;
  parent.position[0] = 1;
  child.parent = 0;
  child.meshes = {0};
  model.nodes = {parent, child};
  model.frameCount = 30;
  model.animTypes = 1;
  engine::ModelTrack spin;
  spin.target = 0;
  spin.channel = 1;
  spin.index = 1;
  spin.components = 3;
  spin.keys = {0, 0, 0, 0, 29, 0, 90, 0};
  engine::ModelTrack root = spin;
  root.target = 5;
  root.index = 0;
  model.tracks = {spin, root};
  model.lattice = engine::ModelLattice{3, 2, 2, {0, 0, 0}, {0, 0, 0}};
  const auto prepared = engine::PrepareModel(engine::Model(model), false);
  ImageDesc& desc = DefaultRecord(64, 64);
  const engine::Model out = engine::ExportedModel(*prepared, desc);

  EXPECT_EQ(out.frameCount, 30u);
  EXPECT_EQ(out.animTypes, 1u);
  ASSERT_TRUE(out.lattice.has_value());
  EXPECT_EQ(out.lattice->l, 3);
  ASSERT_EQ(out.nodes.size(), 3u);
  EXPECT_EQ(out.nodes[0].parent, -1);
  EXPECT_EQ(out.nodes[1].parent, 0);
  EXPECT_EQ(out.nodes[2].parent, 1);
  ASSERT_EQ(out.tracks.size(), 2u);
  EXPECT_EQ(out.tracks[0].index, 2);  // the node track follows its node
  EXPECT_EQ(out.tracks[1].index, 0);  // the root motion has no node
  // The rest box, 4 x 2 x 1 from (11, 0, 0), becomes unit-long and centred.
  const engine::Box box = engine::RestBox(out, engine::NodeMatrices(out));
  EXPECT_NEAR(box.min.x, -0.5, 1e-6);
  EXPECT_NEAR(box.max.x, 0.5, 1e-6);
  EXPECT_NEAR(box.min.y, -0.25, 1e-6);
  EXPECT_NEAR(box.max.z, 0.125, 1e-6);
  // A model of the file: no meshes lost, the one material neutral on the sides.
  ASSERT_EQ(out.materials.size(), 1u);
  EXPECT_EQ(out.materials[0].record.iTarget, static_cast<int32_t>(engine::PART_SIDES));
  engine::Model reread;
  std::string error;
  const std::vector<uint8_t> bytes = engine::WriteScx(out);
  ASSERT_TRUE(engine::ReadScx(bytes.data(), bytes.size(), reread, error)) << error;
  EXPECT_EQ(reread.meshes.size(), 1u);
}

}  // namespace
}  // namespace engine_test
