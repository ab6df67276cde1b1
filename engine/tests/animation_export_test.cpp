// Animation through the exports: the axis origin following a template's keys under the
// repeat modes and the start value, the player's frame count, lights changing the picture
// between frames, and a .3ds file's node channels.
#include <gtest/gtest.h>

#include <assimp/scene.h>

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "animation_pose.h"
#include "axes.h"
#include "camera.h"
#include "engine_fixture.h"
#include "file_bytes.h"
#include "import_3ds.h"
#include "model_fixture.h"
#include "scene_builder.h"
#include "scx_format.h"
#include "track_channels.h"

namespace engine_test {
namespace {

using engine::Model;
using engine::ModelTrack;
using engine::Vec3;

// A 30-frame template moving the object from x -0.3 to 0.3 and up 0.15.
std::string MoveTemplate(const char* name, uint32_t types) {
  Model m;
  m.kind = engine::SCX_KIND_ANIMATION;
  // Frames count from 0, so the last of the 30 is frame 29, where the second key sits. Progress
  // through the clip is therefore frame / 29.
  m.frameCount = 30;
  m.animTypes = types;
  ModelTrack move;
  move.target = engine::TARGET_ROOT;
  move.channel = engine::CHANNEL_POSITION;
  move.components = 3;
  move.keys = {0, -0.3f, 0, 0, 29, 0.3f, 0, 0.15f};
  m.tracks.push_back(move);
  const std::string path = (Scratch() / name).string();
  // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions that
  // return void.
  EXPECT_TRUE(engine::WriteScxFile(path.c_str(), m));
  return path;
}

TEST(AnimationExports, TheAxisOriginFollowsTheTemplatesKeys) {
  if (!Draws(EFFECT_QUICK_PREVIEW)) GTEST_SKIP() << "inkline does not draw style 15 yet";
  const std::string plain = MoveTemplate("move.scx", 0), startable = MoveTemplate("move_start.scx", 1);
  // tau is the expected progress through the keys. Mode 1 counts down, mode 2 goes there and back
  // (frame 15 gives 2 - 30 / 29 = 28 / 29), mode 9 plays like mode 0, and frame 40 is held at the
  // end. The start value is applied after the repeat mode: mode 1 at frame 29 gives 0, which
  // becomes 0.5.
  struct Case {
    const std::string* animation;
    int frame, mode;
    float start;
    double tau;
  } const cases[] = {
      {&plain, 0, 0, 1, 0},        {&plain, 15, 0, 1, 15.0 / 29},  {&plain, 29, 0, 1, 1},
      {&plain, 0, 1, 1, 1},        {&plain, 15, 1, 1, 14.0 / 29},  {&plain, 29, 1, 1, 0},
      {&plain, 0, 2, 1, 0},        {&plain, 15, 2, 1, 28.0 / 29},  {&plain, 29, 2, 1, 0},
      {&plain, 40, 0, 1, 1},       {&plain, 15, 9, 1, 15.0 / 29},
      {&startable, 0, 0, 0.5f, 0.5}, {&startable, 15, 0, 0.5f, 0.5 + 0.5 * 15 / 29}, {&startable, 29, 0, 0.5f, 1},
      {&startable, 29, 1, 0.5f, 0.5},
      {&plain, 0, 0, 0.5f, 0},     {&plain, 15, 0, 0.5f, 15.0 / 29},  // no start value for a source of another type
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.animation + " frame " + std::to_string(c.frame) + " mode " + std::to_string(c.mode));
    ImageDesc& desc = DefaultRecord(64, 64);
    std::strcpy(desc.oSceneDesc.szModelPath, ".\\System\\sphere.scx");
    desc.oSceneDesc.oStyle.effectCode = EFFECT_QUICK_PREVIEW;
    GetStyleInfo2(EFFECT_QUICK_PREVIEW, &desc, 0);
    std::strcpy(desc.oAnmDesc.szAnimPath, c.animation->c_str());
    desc.oAnmDesc.iCurrentFrame = c.frame;
    desc.oAnmDesc.iAnimType = c.mode;
    desc.oAnmDesc.fStartFactor = c.start;
    desc.oAnmDesc.fPosition[0] = 20;
    ASSERT_EQ(GenerateImage2(&desc), 1);
    // This field receives the template's frame count, not the frame drawn, so it is 30 even for
    // the out-of-range frame 40.
    EXPECT_EQ(desc.oAnmDesc.iEngineFrame, 30);
    // The record's 20 is 0.2 in world units, and the track's value is added to it. With tau 0.5, x
    // is 0.2 - 0.3 + 0.3 = 0.2 and z is 0.075.
    const Vec3 origin{0.2 - 0.3 + 0.6 * c.tau, 0, 0.15 * c.tau};
    int32_t expected[8];
    engine::ComputeAxes(engine::MakeView(desc.oSceneDesc), origin, expected);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(desc.oSceneDesc.aiAxisPoints[i], expected[i], 1) << "point " << i;
  }
  // The move is visible: frame 0 and the last frame put the origin 0.6 world units apart.
  ImageDesc& desc = DefaultRecord(64, 64);
  std::strcpy(desc.oSceneDesc.szModelPath, ".\\System\\sphere.scx");
  std::strcpy(desc.oAnmDesc.szAnimPath, plain.c_str());
  GenerateImage2(&desc);
  const int left = desc.oSceneDesc.aiAxisPoints[6];
  desc.oAnmDesc.iCurrentFrame = 29;
  GenerateImage2(&desc);
  // The loop above measures against ComputeAxes, so it cannot tell whether a shifted origin moves
  // the points at all. A difference of at least 8 shows that it does.
  EXPECT_GE(std::abs(desc.oSceneDesc.aiAxisPoints[6] - left), 8);
  // An unreadable template: no player frames.
  std::strcpy(desc.oAnmDesc.szAnimPath, (Scratch() / "missing.scx").string().c_str());
  // The record last held a readable 30-frame template, so the zero has to be written by this call
  // and cannot be left over.
  GenerateImage2(&desc);
  EXPECT_EQ(desc.oAnmDesc.iEngineFrame, 0);
}

TEST(AnimationExports, ALightTemplateRelightsTheModelFrameByFrame) {
  if (!Draws(0x20000)) GTEST_SKIP() << "lustre does not draw PHONG";
  Model m;
  m.kind = engine::SCX_KIND_ANIMATION;
  m.frameCount = 30;
  m.animTypes = 2;
  ModelTrack turn;
  turn.target = engine::TARGET_LIGHT;
  turn.channel = engine::CHANNEL_LIGHT_ANGLES;
  turn.components = 2;
  // Each key is a frame and two angles: the first sweeps from 200 to 340 while the second stays at
  // 30.
  turn.keys = {0, 200, 30, 29, 340, 30};
  m.tracks.push_back(turn);
  const std::string path = (Scratch() / "light_turn.scx").string();
  ASSERT_TRUE(engine::WriteScxFile(path.c_str(), m));
  EXPECT_NE(HasAnimationTypeCntFile(path.c_str(), 2), 0);
  // The first index is without or with the template, the second the first or last frame. The row
  // without the template is the control.
  Picture frames[2][2];
  for (int withTemplate = 0; withTemplate < 2; ++withTemplate) {
    for (int f = 0; f < 2; ++f) {
      ImageDesc& desc = DefaultRecord(48, 48);
      std::strcpy(desc.oSceneDesc.szModelPath, ".\\System\\sphere.scx");
      desc.oSceneDesc.oStyle.effectCode = 0x20000;
      GetStyleInfo2(0x20000, &desc, 0);
      desc.oSceneDesc.iLightFlags = 0x1;
      if (withTemplate) std::strcpy(desc.oAnmDesc.szAnimPath, path.c_str());
      desc.oAnmDesc.iCurrentFrame = f ? 29 : 0;
      ASSERT_EQ(GenerateImage2(&desc), 1);
      frames[withTemplate][f] = Content(desc);
    }
  }
  // Counts pixels, not channels: the break stops at the first colour channel that differs by more
  // than 24, and the fourth byte is skipped. Both pictures must have the same size, since only a's
  // size bounds the loop.
  auto differing = [](const Picture& a, const Picture& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.bgra.size(); i += 4) {
      for (int c = 0; c < 3; ++c) {
        if (std::abs(int(a.bgra[i + c]) - int(b.bgra[i + c])) > 24) {
          ++n;
          break;
        }
      }
    }
    return n;
  };
  // With no template the frame number alone must change nothing, so the difference counted next
  // can be put down to the light track.
  EXPECT_EQ(differing(frames[0][0], frames[0][1]), 0u);
  EXPECT_GT(differing(frames[1][0], frames[1][1]), 200u);
}

// --- a .3ds file with keyframes: assimp's export of a cube, its keyframer replaced by ours.

void Put16(std::string& out, uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); }
void Put32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
void PutF(std::string& out, float v) { out.append(reinterpret_cast<const char*>(&v), 4); }
// The length field covers its own 6-byte header, so a 2-byte body gives 8. Nested chunks are built
// from the inside out, because a parent's length needs its finished children.
std::string Chunk(uint16_t id, const std::string& body) {
  std::string out;
  Put16(out, id);
  Put32(out, static_cast<uint32_t>(6 + body.size()));
  return out + body;
}
// memcpy, because a chunk field can sit at any odd offset. The caller must make sure that the
// bytes from `at` onwards exist.
uint16_t Get16(const std::string& s, size_t at) {
  uint16_t v;
  std::memcpy(&v, s.data() + at, 2);
  return v;
}
uint32_t Get32(const std::string& s, size_t at) {
  uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}

// The keyframer of one object: position keys (frame, x, y, z) and rotation keys (frame,
// radians about an axis, relative to the key before as the format has it).
std::string Keyframer(const std::string& object, const std::vector<std::array<float, 4>>& positions,
                      const std::vector<std::array<float, 5>>& rotations, uint32_t last) {
  std::string header;
  Put16(header, 5);
  // Appending a const char* drops its terminator, so the NUL that ends a name in the file is added
  // by hand.
  header += std::string("test") + '\0';
  Put32(header, last);
  std::string segment;
  Put32(segment, 0);
  // Both ends of the segment are included: a last frame of 10 means 11 frames.
  Put32(segment, last);
  std::string id, node, pivot, pos, rot;
  Put16(id, 0);
  node = object + '\0';
  Put16(node, 0);
  Put16(node, 0);
  Put16(node, 0xFFFF);
  for (int i = 0; i < 3; ++i) PutF(pivot, 0);
  // The 14 bytes before a track's keys: 2 of flags, 8 left at zero and a 4-byte key count.
  auto trackHead = [](std::string& out, size_t keys) {
    Put16(out, 0);
    out.append(8, '\0');
    Put32(out, static_cast<uint32_t>(keys));
  };
  trackHead(pos, positions.size());
  for (const auto& k : positions) {
    // A key is its frame, 2 bytes of flags and then its floats. The flags stay zero, which tells a
    // reader that no spline parameters come between them and the values.
    Put32(pos, static_cast<uint32_t>(k[0]));
    Put16(pos, 0);
    for (int i = 1; i < 4; ++i) PutF(pos, k[i]);
  }
  trackHead(rot, rotations.size());
  for (const auto& k : rotations) {
    Put32(rot, static_cast<uint32_t>(k[0]));
    Put16(rot, 0);
    for (int i = 1; i < 5; ++i) PutF(rot, k[i]);
  }
  const std::string tag = Chunk(0xB030, id) + Chunk(0xB010, node) + Chunk(0xB013, pivot) + Chunk(0xB020, pos) + Chunk(0xB021, rot);
  return Chunk(0xB000, Chunk(0xB00A, header) + Chunk(0xB008, segment) + Chunk(0xB002, tag));
}

// Writes the cube as OBJ text, lets assimp turn it into .3ds bytes and swaps in the keyframer
// built above. Returns an empty string if a step fails, so callers must check before using the
// bytes.
std::string KeyedCube(const std::vector<std::array<float, 4>>& positions, const std::vector<std::array<float, 5>>& rotations,
                      uint32_t last) {
  std::ostringstream obj;
  const engine::ModelMesh cube = Cube(0, 0, 0, 1, 1, 1);
  // OBJ is taken as y-up, so (x, y, z) is written as (x, z, -y). This is a rotation and not a
  // mirroring, so the triangles keep their winding.
  for (size_t v = 0; v < 8; ++v) obj << "v " << cube.positions[v * 3] << " " << cube.positions[v * 3 + 2] << " " << -cube.positions[v * 3 + 1] << "\n";
  for (size_t t = 0; t < cube.indices.size(); t += 3) obj << "f " << cube.indices[t] + 1 << " " << cube.indices[t + 1] + 1 << " " << cube.indices[t + 2] + 1 << "\n";
  Assimp::Importer importer;
  const std::string text = obj.str();
  // A memory buffer has no file name, so the "obj" hint tells assimp which reader to use. The
  // scene belongs to the importer, which must therefore outlive the export.
  const aiScene* scene = importer.ReadFileFromMemory(text.data(), text.size(), 0, "obj");
  if (!scene) return "";
  Assimp::Exporter exporter;
  const aiExportDataBlob* blob = exporter.ExportToBlob(scene, "3ds");
  if (!blob) return "";
  const std::string exported(static_cast<const char*>(blob->data), blob->size);
  // Top-level chunks of the main chunk: keep all but the keyframer; find the object's name.
  std::string body, object;
  for (size_t at = 6; at + 6 <= exported.size();) {
    const uint16_t id = Get16(exported, at);
    const uint32_t length = Get32(exported, at + 2);
    // A length below 6 could stop the walk from advancing, and one past the end would read outside
    // the string, so either ends it.
    if (length < 6 || at + length > exported.size()) break;
    if (id != 0xB000) body += exported.substr(at, length);
    if (id == 0x3D3D) {
      for (size_t in = at + 6; in + 6 <= at + length;) {
        const uint32_t inner = Get32(exported, in + 2);
        // An object chunk begins with its NUL-terminated name. The new keyframer must repeat this
        // name, since that is how its node finds the mesh.
        if (Get16(exported, in) == 0x4000 && object.empty()) object = exported.c_str() + in + 6;
        if (inner < 6) break;
        in += inner;
      }
    }
    at += length;
  }
  if (object.empty()) return "";
  return Chunk(0x4D4D, body + Keyframer(object, positions, rotations, last));
}

// Gives the model's vertices at one frame of its own tracks, with no template. They come out in
// primitive order, so the same index can be compared between frames.
std::vector<Vec3> PosedVertices(const engine::PreparedModel& model, int frame) {
  engine::PoseRequest request;
  request.model = &model;
  request.playerFrames = model.model.frameCount;
  request.frame = frame;
  const engine::Pose pose = engine::PoseAt(request);
  engine::SceneRequest scene;
  scene.desc = &DefaultRecord(32, 32);
  scene.model = &model;
  scene.pose = &pose;
  engine::BuiltScene built;
  engine::BuildScene(scene, built);
  std::vector<Vec3> out;
  for (const auto& p : built.primitives) {
    for (const VQ_VERTEX& v : p->vertices) out.push_back({v.x, v.y, v.z});
  }
  return out;
}

TEST(AnimationExports, A3dsFilesNodeChannelsPlayAsTracks) {
  const float quarter = static_cast<float>(engine::kPi / 2);
  // The file is z-up like the model: its z is the model's vertical.
  const std::string bytes = KeyedCube({{0, 0, 0, 0}, {10, 2, 0, 0}}, {{0, 0, 0, 0, 1}, {10, quarter, 0, 0, 1}}, 10);
  ASSERT_FALSE(bytes.empty());
  const std::string path = (Scratch() / "keyed.3ds").string();
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the exports open it. Binary mode keeps bytes that look like newlines unchanged.
  std::ofstream(path, std::ios::binary) << bytes;
  EXPECT_EQ(GetFrameCount2(path.c_str()), 11);
  EXPECT_EQ(HasAnimationTypeCntFile(path.c_str(), 1), 0);

  Model model;
  std::string error;
  ASSERT_TRUE(engine::Import3ds(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 3, "", model, error)) << error;
  ASSERT_EQ(model.frameCount, 11u);
  int position = -1, rotation = -1;
  // Looks the tracks up by channel so that the test does not depend on their order; -1 means not
  // found.
  for (size_t i = 0; i < model.tracks.size(); ++i) {
    EXPECT_EQ(model.tracks[i].target, engine::TARGET_NODE);
    if (model.tracks[i].channel == engine::CHANNEL_POSITION) position = int(i);
    if (model.tracks[i].channel == engine::CHANNEL_ROTATION) rotation = int(i);
  }
  ASSERT_GE(position, 0);
  ASSERT_GE(rotation, 0);
  const auto prepared = engine::PrepareModel(std::move(model), false);
  // Halfway the cube has moved half of 2 units (2 cube sides in normalised units) and turned
  // 45 degrees; at the end the whole way.
  const std::vector<Vec3> start = PosedVertices(*prepared, 0), middle = PosedVertices(*prepared, 5), end = PosedVertices(*prepared, 10);
  ASSERT_EQ(start.size(), end.size());
  Vec3 a, b, c;
  for (size_t i = 0; i < start.size(); ++i) a = a + start[i], b = b + middle[i], c = c + end[i];
  const double n = double(start.size());
  // Averaging the vertices cancels the turn about the centre and leaves the move alone: half of 2
  // at frame 5, all of it at frame 10.
  EXPECT_NEAR((b.x - a.x) / n, 1.0, 1e-4);
  EXPECT_NEAR((c.x - a.x) / n, 2.0, 1e-4);
  EXPECT_NEAR((c.y - a.y) / n, 0.0, 1e-4);
  // The turn about the vertical: the cube's top face keeps its height, its corners move round.
  double turnedMiddle = 0, turnedEnd = 0;
  for (size_t i = 0; i < start.size(); ++i) {
    const Vec3 p = start[i] - a * (1 / n), q = middle[i] - b * (1 / n), r = end[i] - c * (1 / n);
    EXPECT_NEAR(q.z, p.z, 1e-4);
    if (std::hypot(p.x, p.y) < 1e-6) continue;
    // The signed angle from the cross and dot products. A corner going from (0.5, 0.5) to (-0.5,
    // 0.5) has cross 0.5 and dot 0, which is 90 degrees.
    turnedMiddle = std::atan2(p.x * q.y - p.y * q.x, p.x * q.x + p.y * q.y) * 180 / engine::kPi;
    turnedEnd = std::atan2(p.x * r.y - p.y * r.x, p.x * r.x + p.y * r.y) * 180 / engine::kPi;
  }
  EXPECT_NEAR(std::fabs(turnedMiddle), 45, 0.01);
  EXPECT_NEAR(std::fabs(turnedEnd), 90, 0.01);
  // The still export has no frames.
  const std::string still = KeyedCube({{0, 0, 0, 0}}, {{0, 0, 0, 0, 1}}, 0);
  Model stillModel;
  ASSERT_TRUE(engine::Import3ds(reinterpret_cast<const uint8_t*>(still.data()), still.size(), 3, "", stillModel, error)) << error;
  // A single key at frame 0 is no animation: the count is 0 rather than 1, and the lone keys leave
  // no tracks behind.
  EXPECT_EQ(stillModel.frameCount, 0u);
  EXPECT_TRUE(stillModel.tracks.empty());
}

}  // namespace
}  // namespace engine_test
