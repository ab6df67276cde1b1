// Models: normalisation, the part rule, the .scx reader's checks, .3ds against .scx, and
// the exports that answer about models.
#include <gtest/gtest.h>

#include <assimp/scene.h>

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine_fixture.h"
#include "model_fixture.h"
#include "materials.h"
#include "model_cache.h"
#include "scx_format.h"

namespace engine_test {
namespace {

using engine::Model;
using engine::ModelMesh;

TEST(Normalisation, AnOffCentreModelIsCentredWithItsLongestSideOne) {
  // The longest side is 4, so everything shrinks by 4: the sides 4, 1 and 2 become 1, 0.25 and
  // 0.5, and the centre (5, -3, 7) moves to the origin.
  auto prepared = engine::PrepareModel(OneMesh(Cube(5, -3, 7, 4, 1, 2)), false);
  EXPECT_NEAR(prepared->box.Centre().x, 0, 1e-9);
  EXPECT_NEAR(prepared->box.Centre().y, 0, 1e-9);
  EXPECT_NEAR(prepared->box.Centre().z, 0, 1e-9);
  EXPECT_NEAR(prepared->box.max.x - prepared->box.min.x, 1.0, 1e-9);
  EXPECT_NEAR(prepared->box.max.y - prepared->box.min.y, 0.25, 1e-9);
  EXPECT_NEAR(prepared->box.max.z - prepared->box.min.z, 0.5, 1e-9);
  // Nodes move and scale their meshes before the box is taken.
  Model nodes = OneMesh(Cube(0, 0, 0, 1, 1, 1));
  // The node lifts the unit cube to z = 10 and stretches it to x from -1.5 to 1.5. The longest
  // side is then 3, so the centre (0, 0, 10) maps to z = 0 and x = 1.5 maps to 0.5. Taking the box
  // before the node's transform would miss both.
  nodes.nodes[0].position[2] = 10;
  nodes.nodes[0].scale[0] = 3;
  auto placed = engine::PrepareModel(std::move(nodes), false);
  EXPECT_NEAR(placed->normalisation.Point({0, 0, 10}).z, 0, 1e-9);
  EXPECT_NEAR(placed->normalisation.Point({1.5, 0, 10}).x, 0.5, 1e-9);
  // Missing normals come out per corner, outward for a cube (the creases are 90 degrees).
  for (size_t i = 0; i < placed->model.meshes[0].VertexCount(); i += 3) {
    // Takes one vertex out of every three, which gives one corner of each triangle when vertices
    // are split per corner.
    const float* p = &placed->model.meshes[0].positions[i * 3];
    const float* n = &placed->model.meshes[0].normals[i * 3];
    // The cube surrounds the origin, so a positive product of position and normal means the normal
    // points outward.
    EXPECT_GT(p[0] * n[0] + p[1] * n[1] + p[2] * n[2], 0);
    // The absolute components add up to 1 for a unit normal along an axis. A normal averaged over
    // a cube corner's three faces would give about 1.73.
    EXPECT_NEAR(std::fabs(n[0]) + std::fabs(n[1]) + std::fabs(n[2]), 1.0, 1e-6);
  }
}

TEST(PartRule, TheSceneMaterialThenTheSecondMaterialThenTheModelsOwn) {
  ImageDesc& desc = DefaultRecord();
  using engine::MaterialSource;
  // One row of the rule: which part the scene's material is aimed at, which part the second
  // material is aimed at, two overrides, and the source expected for face and sides. In the
  // targets 1 is the face, 2 the sides and 3 neither.
  struct Case {
    int matTarget, secondPart;
    bool thumbnail, ownColours;
    MaterialSource face, sides;
  };
  // In the row {2, 1} the sides match the scene's target and take its material, while the face
  // matches the second target and takes that one. The last two rows show the overrides: a
  // thumbnail uses the scene's material on both parts although the targets name neither, and own
  // colours win although both parts are targeted.
  const Case cases[] = {
      {3, 3, false, false, MaterialSource::Own, MaterialSource::Own},                    // reset, removal
      {1, 3, false, false, MaterialSource::Scene, MaterialSource::Own},                  // text: face
      {2, 3, false, false, MaterialSource::Own, MaterialSource::Scene},                  // text: sides
      {2, 1, false, false, MaterialSource::PartMaterial, MaterialSource::Scene},         // object: both
      {1, 2, false, false, MaterialSource::Scene, MaterialSource::PartMaterial},         // text: both, two materials
      {3, 3, true, false, MaterialSource::Scene, MaterialSource::Scene},                 // material thumbnail
      {1, 2, false, true, MaterialSource::Own, MaterialSource::Own},                     // own colour animation
  };
  for (const Case& c : cases) {
    desc.oSceneDesc.iMatTarget = c.matTarget;
    desc.oMaterial.iTarget = c.secondPart;
    // On failure the two targets are printed side by side, so "12" means 1 and 2.
    EXPECT_EQ(engine::MaterialFor(desc, engine::PART_FACE, c.thumbnail, c.ownColours), c.face) << c.matTarget << c.secondPart;
    EXPECT_EQ(engine::MaterialFor(desc, engine::PART_SIDES, c.thumbnail, c.ownColours), c.sides) << c.matTarget << c.secondPart;
  }
}

// Holds a mesh, a node, a material, a track and a light, because the damage cases look up a chunk
// of each and change bytes in it. Leaving one out would make ChunkAt return 0 and the damage land
// in the header.
std::vector<uint8_t> GoodScx() {
  Model model = OneMesh(Cube(0, 0, 0, 1, 1, 1));
  model.materials.resize(1);
  // The eight floats are two keys of a time and three values: all zero at time 0, and 90 in the
  // last value at time 10.
  model.tracks.push_back({5, 1, 0, 1, 3, {0, 0, 0, 0, 10, 0, 0, 90}});
  model.lights.push_back({});
  model.text = engine::ModelTextInfo{};
  return engine::WriteScx(model);
}

// Copies bytes instead of writing through a cast pointer, since the offset need not be aligned.
// The caller must leave four bytes of room at that offset.
void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t word) { std::memcpy(&bytes[at], &word, 4); }

// Walks the chunks from the end of the 16-byte header and returns the offset of the tag; the
// payload starts 8 bytes further on. A missing tag gives 0, which can't be a chunk's place.
size_t ChunkAt(const std::vector<uint8_t>& bytes, const char* tag) {
  for (size_t at = 16; at + 8 <= bytes.size();) {
    if (std::memcmp(&bytes[at], tag, 4) == 0) return at;
    uint32_t size;
    std::memcpy(&size, &bytes[at + 4], 4);
    // Payloads are padded to a multiple of four, though the size word holds the unpadded length: a
    // size of 27 takes up 28 bytes, so the next chunk starts 36 bytes on.
    at += 8 + ((size + 3) & ~3u);
  }
  return 0;
}

TEST(ScxReader, RefusesDamagedFilesWithAReason) {
  const std::vector<uint8_t> good = GoodScx();
  Model model;
  std::string error;
  // The undamaged file has to read first, or the refusals below would prove nothing.
  ASSERT_TRUE(engine::ReadScx(good.data(), good.size(), model, error)) << error;
  // Every cut of the file is refused or read whole; none reads beyond the bytes.
  for (size_t n = 0; n < good.size(); ++n) {
    // Copies the prefix into a vector of exactly that length, so a memory checker can notice a
    // read past the cut. The lengths run from 0 to one byte short of the whole.
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
    EXPECT_FALSE(engine::ReadScx(cut.data(), cut.size(), model, error)) << n;
  }
  struct Case {
    const char* name;
    void (*damage)(std::vector<uint8_t>&);
    const char* reason;
  };
  // Offsets count from a chunk's tag, with 8 to skip the tag and size. Several values are
  // plausible by themselves and wrong in context: a first node with parent 0 would name itself, a
  // mesh number of 3 exceeds the one mesh, and a track width of 2 doesn't fit its channel, whereas
  // 9 is rejected outright. 0x7fc00000 is a float that is not a number.
  const Case cases[] = {
      {"magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "not an LSCX file"},
      {"version", [](std::vector<uint8_t>& b) { PutWord(b, 4, 2); }, "unsupported version 2"},
      {"chunk count", [](std::vector<uint8_t>& b) { PutWord(b, 8, 99); }, "chunk header beyond the end"},
      {"head kind", [](std::vector<uint8_t>& b) { PutWord(b, ChunkAt(b, "HEAD") + 16, 7); }, "unknown model kind 7"},
      {"chunk size", [](std::vector<uint8_t>& b) { PutWord(b, ChunkAt(b, "MESH") + 4, 0x7fffffff); }, "chunk size beyond"},
      {"vertex count", [](std::vector<uint8_t>& b) { PutWord(b, ChunkAt(b, "MESH") + 8 + 44, 1000); }, "positions beyond"},
      {"triangle index", [](std::vector<uint8_t>& b) {
         const size_t mesh = ChunkAt(b, "MESH");
         // Positions begin 48 bytes into the payload and take 8 x 12 = 96 bytes, so this word lies
         // among the indices. The vertices are numbered 0 to 7, which makes 8 the first bad index.
         PutWord(b, mesh + 8 + 48 + 8 * 12 + 4, 8);
       }, "index 8 beyond its vertices"},
      {"not finite", [](std::vector<uint8_t>& b) { PutWord(b, ChunkAt(b, "MESH") + 8 + 48, 0x7fc00000); }, "not a finite number"},
      {"material count", [](std::vector<uint8_t>& b) { PutWord(b, ChunkAt(b, "MATL") + 8, 1000); }, "MATL count beyond"},
      {"node parent", [](std::vector<uint8_t>& b) { PutWord(b, ChunkAt(b, "NODE") + 8 + 4 + 32, 0); }, "parent is not an earlier node"},
      {"node mesh", [](std::vector<uint8_t>& b) { PutWord(b, ChunkAt(b, "NODE") + 8 + 4 + 32 + 8, 3); }, "names a mesh"},
      {"track width", [](std::vector<uint8_t>& b) { b[ChunkAt(b, "TRAK") + 8 + 4 + 5] = 9; }, "unknown target"},
      {"track width of its channel", [](std::vector<uint8_t>& b) { b[ChunkAt(b, "TRAK") + 8 + 4 + 5] = 2; }, "wrong width"},
      {"track channel of its target", [](std::vector<uint8_t>& b) { b[ChunkAt(b, "TRAK") + 8 + 4 + 1] = 3; }, "unknown target, channel"},
      {"track interpolation", [](std::vector<uint8_t>& b) { b[ChunkAt(b, "TRAK") + 8 + 4 + 4] = 3; }, "interpolation"},
      {"track index", [](std::vector<uint8_t>& b) { b[ChunkAt(b, "TRAK") + 8 + 4 + 2] = 1; }, "a root track names index 1"},
      {"lights", [](std::vector<uint8_t>& b) { PutWord(b, ChunkAt(b, "LITE") + 4, 27); }, "partial one"},
  };
  for (const Case& c : cases) {
    // Starts from a fresh copy of the good file, so damage doesn't add up from row to row.
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    EXPECT_FALSE(engine::ReadScx(bytes.data(), bytes.size(), model, error)) << c.name;
    // Looks for a part of the message, so a file refused for some other reason than the row's own
    // fails the test.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    // The same model object received the good file earlier, so a refusal must leave it without
    // meshes.
    EXPECT_TRUE(model.meshes.empty()) << c.name;
  }
  // A chunk of a later version is skipped.
  std::vector<uint8_t> extended = good;
  // A whole chunk: a tag that isn't known, a size of 4 stored low byte first, and four bytes of
  // payload.
  const uint8_t extra[12] = {'X', 'T', 'R', 'A', 4, 0, 0, 0, 1, 2, 3, 4};
  extended.insert(extended.end(), extra, extra + 12);
  // The header's chunk count has to grow with the added chunk. Reading its low byte is enough
  // while the count stays below 256, as it does for this small file.
  PutWord(extended, 8, static_cast<uint32_t>(extended[8] + 1));
  EXPECT_TRUE(engine::ReadScx(extended.data(), extended.size(), model, error)) << error;
}

// The same cube as .scx and as a .3ds made by assimp's exporter draws one silhouette.
TEST(Import3ds, ACubeExportedByAssimpDrawsLikeTheScxCube) {
  if (!Draws(EFFECT_QUICK_PREVIEW)) GTEST_SKIP() << "inkline does not draw style 15 yet";
  // Three different sides, so that an import which swapped two axes would change the outline.
  Model cube = OneMesh(Cube(0, 0, 0, 1, 0.6, 0.3));
  const std::string scx = (Scratch() / "cube.scx").string();
  ASSERT_TRUE(engine::WriteScxFile(scx.c_str(), cube));
  std::ostringstream obj;
  // assimp's .3ds exporter writes the vertices as they are; a .3ds file is z-up like our world.
  const std::vector<float>& p = cube.meshes[0].positions;
  for (size_t v = 0; v < 8; ++v) obj << "v " << p[v * 3] << " " << p[v * 3 + 1] << " " << p[v * 3 + 2] << "\n";
  // Faces in the .obj text count vertices from 1, hence the + 1 on each index.
  for (size_t t = 0; t < cube.meshes[0].indices.size(); t += 3)
    obj << "f " << cube.meshes[0].indices[t] + 1 << " " << cube.meshes[0].indices[t + 1] + 1 << " " << cube.meshes[0].indices[t + 2] + 1 << "\n";
  Assimp::Importer importer;
  const std::string text = obj.str();
  // Text in memory has no file name to go by, so "obj" tells assimp the format. The importer owns
  // the scene, so it must live until the export is done.
  const aiScene* scene = importer.ReadFileFromMemory(text.data(), text.size(), 0, "obj");
  ASSERT_NE(scene, nullptr) << importer.GetErrorString();
  const std::string max = (Scratch() / "cube.3ds").string();
  Assimp::Exporter exporter;
  ASSERT_EQ(exporter.Export(scene, "3ds", max), AI_SUCCESS) << exporter.GetErrorString();
  EXPECT_EQ(IsValidModel(max.c_str()), 1);

  std::vector<bool> masks[2];
  int i = 0;
  // The same view is drawn from both files, with i choosing the mask that each fills.
  for (const std::string& path : {scx, max}) {
    ImageDesc& desc = DefaultRecord(96, 96);
    std::strcpy(desc.oSceneDesc.szModelPath, path.c_str());
    desc.oSceneDesc.oStyle.effectCode = EFFECT_QUICK_PREVIEW;
    GetStyleInfo2(EFFECT_QUICK_PREVIEW, &desc, 0);
    desc.oSceneDesc.fCamAzimuth = 250;
    ASSERT_EQ(GenerateImage2(&desc), 1) << path;
    const Picture content = Content(desc);
    // A pixel counts as covered when its alpha isn't 0, so colour and shading play no part in the
    // comparison.
    for (int p = 0; p < 96 * 96; ++p) masks[i].push_back(content.bgra[static_cast<size_t>(p) * 4 + 3] != 0);
    ++i;
  }
  // Guards against two empty pictures, which would agree perfectly.
  EXPECT_GT(Count(masks[0]), 400u);
  size_t differing = 0;
  for (size_t p = 0; p < masks[0].size(); ++p) differing += masks[0][p] != masks[1][p];
  // Half a percent may differ: 9216 / 200 is 46 pixels.
  EXPECT_LE(differing, masks[0].size() / 200);
}

TEST(ModelExports, AnswerAboutFilesAndTheLiveModel) {
  const std::string dir = Scratch().str();
  std::ofstream(dir + "/junk.scx") << "not a scene";
  std::ofstream(dir + "/junk.3ds") << "not a scene either";
  std::ofstream(dir + "/model.obj") << "v 0 0 0\n";
  Model empty;
  // An empty model can be written as a well-formed file, yet the table below expects it not to be
  // valid.
  ASSERT_TRUE(engine::WriteScxFile((dir + "/empty.scx").c_str(), empty));
  struct Case {
    std::string path;
    int valid;
  };
  // Upper and lower case in the path make no difference. A good ending doesn't make junk valid,
  // and an .obj is refused because its kind isn't taken.
  const Case cases[] = {
      {".\\System\\sphere.scx", 1},     {".\\SYSTEM\\Sphere.SCX", 1}, {".\\textanim\\textw_still.scx", 1},
      {dir + "/junk.scx", 0},           {dir + "/junk.3ds", 0},       {dir + "/empty.scx", 0},
      {dir + "/model.obj", 0},          {dir + "/missing.scx", 0},    {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidModel(c.path.c_str()), c.valid) << c.path;
  EXPECT_EQ(IsValidModel(nullptr), 0);

  // The first primitive's own material, only its listed fields.
  Model coloured = OneMesh(Cube(0, 0, 0, 1, 1, 1));
  coloured.materials.resize(1);
  MaterialRecord& own = coloured.materials[0].record;
  own.fColor[0] = 0.25f;
  own.fSpecular = 12;
  own.fGloss = 34;
  own.fOpacity = 56;
  own.iMapCoord = 3;
  std::strcpy(own.szTexturePath, "t.bmp");
  std::strcpy(own.szOpacityMapPath, "o.bmp");
  const std::string path = dir + "/coloured.scx";
  ASSERT_TRUE(engine::WriteScxFile(path.c_str(), coloured));
  // Drops whatever model an earlier test left live, so the query after it has nothing to answer
  // from and returns 0.
  ASSERT_EQ(CleanOriginalData(), 1);
  MaterialRecord got{};
  EXPECT_EQ(GetFirstPrimitiveMaterial(&got), 0);
  ImageDesc& desc = DefaultRecord(32, 32);
  std::strcpy(desc.oSceneDesc.szModelPath, path.c_str());
  desc.oSceneDesc.oStyle.effectCode = EFFECT_QUICK_PREVIEW;
  // Rendered to make this model the live one: the query below takes no path and answers from that.
  GenerateImage2(&desc);
  // Fills the record with a known pattern, so a field the call leaves alone can be recognised:
  // iMapCoord is 3 in the model but must still read 0x11111111 afterwards.
  std::memset(&got, 0x11, sizeof got);
  ASSERT_EQ(GetFirstPrimitiveMaterial(&got), 1);
  EXPECT_EQ(got.fColor[0], 0.25f);
  EXPECT_EQ(got.fSpecular, 12.0f);
  EXPECT_EQ(got.fGloss, 34.0f);
  EXPECT_EQ(got.fOpacity, 56.0f);
  EXPECT_STREQ(got.szTexturePath, "t.bmp");
  EXPECT_STREQ(got.szOpacityMapPath, "o.bmp");
  EXPECT_EQ(got.iMapCoord, 0x11111111);  // not one of the fields taken
  EXPECT_EQ(GetFirstPrimitiveMaterial(nullptr), 0);

  // A studio material on a part of a live text model.
  EXPECT_EQ(FontivaSetMaterial(), 0);  // an object
  SetText(desc, "Ab", EFFECT_QUICK_PREVIEW);
  // With both targets at 3 no part of the text takes a studio material, so the answer is 0. Aiming
  // the scene's material at the face is enough to make it 1.
  desc.oSceneDesc.iMatTarget = 3;
  desc.oMaterial.iTarget = 3;
  GenerateImage2(&desc);
  EXPECT_EQ(FontivaSetMaterial(), 0);
  desc.oSceneDesc.iMatTarget = 1;
  GenerateImage2(&desc);
  EXPECT_EQ(FontivaSetMaterial(), 1);
  // A thumbnail render leaves the live state alone.
  desc.oSceneDesc.iRenderFlags = RENDER_THUMBNAIL;
  std::strcpy(desc.oSceneDesc.szModelPath, ".\\System\\sphere.scx");
  // The sphere is an object, for which the answer was 0 above. Getting 1 after this render shows
  // the text model is still the live one.
  GenerateImage2(&desc);
  EXPECT_EQ(FontivaSetMaterial(), 1);
  CleanOriginalData();
  EXPECT_EQ(FontivaSetMaterial(), 0);
  // Works from the cleaned state, with no live model to replace.
  EXPECT_EQ(SetCurrentModel(".\\System\\sphere.scx"), 1);
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

TEST(AnimationQueries, FrameCountTypesAndTheLiveLattice) {
  const std::string dir = Scratch().str();
  // Writes a small model and returns its path, so the table below can create its files while it is
  // being built.
  auto write = [&](const std::string& name, uint32_t frames, uint32_t types, bool lattice, uint32_t kind) {
    Model model = OneMesh(Cube(0, 0, 0, 1, 1, 1));
    model.frameCount = frames;
    model.animTypes = types;
    model.kind = kind;
    // A model with no frames gets no track, which is what makes still.scx a still.
    if (frames) {
      engine::ModelTrack track;
      track.target = 5;
      track.components = 3;
      // Two keys of a time and three values. Frames count from 0, so the second key sits on the
      // last one: 29 for 30 frames.
      track.keys = {0, 0, 0, 0, static_cast<float>(frames - 1), 1, 0, 0};
      model.tracks.push_back(track);
    }
    if (lattice) model.lattice = engine::ModelLattice{2, 2, 2, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    EXPECT_TRUE(engine::WriteScxFile((dir + "/" + name).c_str(), model));
    return dir + "/" + name;
  };
  // Starts with the right four letters, so it takes more than a look at the magic to refuse it.
  std::ofstream(dir + "/garbage.scx") << "LSCX but nothing after";
  // The types array is indexed by type minus one. In the file type n is bit n - 1 of animTypes: 1,
  // 2 and 4 give types 1, 2 and 3, and 7 gives all three.
  struct Case {
    std::string path;
    int frames;
    int types[3];
  } const cases[] = {
      {write("still.scx", 0, 0, false, engine::SCX_KIND_OBJECT), 0, {0, 0, 0}},
      {write("type1.scx", 30, 1, true, engine::SCX_KIND_OBJECT), 30, {1, 0, 0}},
      {write("type2.scx", 60, 2, false, engine::SCX_KIND_ANIMATION), 60, {0, 1, 0}},
      {write("type3.scx", 45, 4, false, engine::SCX_KIND_OBJECT), 45, {0, 0, 1}},
      {write("all.scx", 9, 7, true, engine::SCX_KIND_OBJECT), 9, {1, 1, 1}},
      {dir + "/garbage.scx", 0, {0, 0, 0}},
      {dir + "/missing.scx", 0, {0, 0, 0}},
      {dir + "/junk.3ds", 0, {0, 0, 0}},
      {"", 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetFrameCount2(c.path.c_str()), c.frames);
    // Compares zero with non-zero, so any non-zero answer counts as yes.
    for (int type = 1; type <= 3; ++type) EXPECT_EQ(HasAnimationTypeCntFile(c.path.c_str(), type) != 0, c.types[type - 1] != 0);
    // Types outside 1 to 3 give 0, even for all.scx, which has every one of the three.
    EXPECT_EQ(HasAnimationTypeCntFile(c.path.c_str(), 4), 0);
    EXPECT_EQ(HasAnimationTypeCntFile(c.path.c_str(), 0), 0);
  }
  EXPECT_EQ(GetFrameCount2(nullptr), 0);
  EXPECT_EQ(HasAnimationTypeCntFile(nullptr, 1), 0);

  // The lattice of the live model; iEngineFrame is the template's N when one is set.
  for (const char* name : {"type1.scx", "still.scx"}) {
    // Resetting the record also drops the template path left by the pass before; otherwise
    // still.scx would report the template's 9 frames instead of 0.
    ImageDesc& desc = DefaultRecord(32, 32);
    std::snprintf(desc.oSceneDesc.szModelPath, sizeof desc.oSceneDesc.szModelPath, "%s/%s", dir.c_str(), name);
    desc.oSceneDesc.oStyle.effectCode = EFFECT_QUICK_PREVIEW;
    GenerateImage2(&desc);
    const bool withLattice = std::string(name) == "type1.scx";
    EXPECT_EQ(HasFFDRoot(), withLattice ? 1 : 0) << name;
    EXPECT_EQ(desc.oAnmDesc.iEngineFrame, withLattice ? 30 : 0) << name;
    // The template's 60 frames replace the model's count and aren't added to it: type1.scx goes
    // from 30 to 60, still.scx from 0 to 60.
    std::snprintf(desc.oAnmDesc.szAnimPath, sizeof desc.oAnmDesc.szAnimPath, "%s/type2.scx", dir.c_str());
    GenerateImage2(&desc);
    EXPECT_EQ(desc.oAnmDesc.iEngineFrame, 60) << name;
    // A template with a lattice counts as the scene's.
    std::snprintf(desc.oAnmDesc.szAnimPath, sizeof desc.oAnmDesc.szAnimPath, "%s/all.scx", dir.c_str());
    GenerateImage2(&desc);
    // For still.scx the lattice can only come from the template, as the model has none.
    EXPECT_EQ(HasFFDRoot(), 1) << name;
    EXPECT_EQ(desc.oAnmDesc.iEngineFrame, 9) << name;
  }
  ASSERT_EQ(CleanOriginalData(), 1);
  // The last render left a lattice live, so the 0 here shows that cleaning dropped it.
  EXPECT_EQ(HasFFDRoot(), 0);
}

}  // namespace
}  // namespace engine_test
