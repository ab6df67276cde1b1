// Tracks posing the scene the plug-ins get: root motion about the centre, lights, part
// colours and the studio material, visibility, characters on their own timelines and the
// lattice before the text scale. No plug-in needed: the built PX_SCENE is inspected.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "animation_pose.h"
#include "engine_fixture.h"
#include "lights.h"
#include "materials.h"
#include "model_fixture.h"
#include "scene_builder.h"
#include "track_channels.h"

namespace engine_test {
namespace {

using engine::Model;
using engine::ModelTrack;
using engine::Vec3;

// The channel table fixes how many values follow each frame number, so `keys` must hold whole
// groups of 1 + width floats; a rotation key takes four. What `index` selects depends on the
// target: a light, a part or a lattice point, for example.
ModelTrack Keys(uint8_t target, uint8_t channel, uint16_t index, std::vector<float> keys,
                uint8_t interpolation = engine::INTERP_LINEAR) {
  ModelTrack t;
  t.target = target;
  t.channel = channel;
  t.index = index;
  t.interpolation = interpolation;
  t.components = engine::kChannels[channel].width;
  t.keys = std::move(keys);
  return t;
}

// `types` is a bit mask in which type n is bit n - 1, so the 4 passed below means type 3. A
// template can carry a type without having any tracks.
Model Template(uint32_t frames, uint32_t types, std::vector<ModelTrack> tracks) {
  Model m;
  m.kind = engine::SCX_KIND_ANIMATION;
  m.frameCount = frames;
  m.animTypes = types;
  m.tracks = std::move(tracks);
  return m;
}

// Keeps the pose next to the scene built from it, so that tests can look at the looks and the
// lattice as well as at the final vertices.
struct Posed {
  engine::Pose pose;
  engine::BuiltScene scene;
};

// The scene of `desc` over `model` at engine frame `frame`.
void Build(const ImageDesc& desc, const engine::PreparedModel& model, const Model* animation, int frame, Posed& out) {
  engine::PoseRequest request;
  request.model = &model;
  request.animation = animation;
  // With a null animation the frame count comes from the model's own tracks, which is how the
  // tests without a template play them.
  request.playerFrames = engine::PlayerFrames(&model, animation != nullptr, animation);
  request.frame = frame;
  request.repeatMode = desc.oAnmDesc.iAnimType;
  request.startFactor = desc.oAnmDesc.fStartFactor;
  // The pose goes into `out` before its address is handed to the scene request, so the pointer
  // stays valid for as long as the caller's Posed.
  out.pose = engine::PoseAt(request);
  engine::SceneRequest scene;
  scene.desc = &desc;
  scene.model = &model;
  scene.pose = &out.pose;
  engine::BuildScene(scene, out.scene);
}

// Flattens the vertices in primitive order. Two builds of one model can then be compared index by
// index, provided that both draw the same primitives.
std::vector<Vec3> Vertices(const engine::BuiltScene& scene) {
  std::vector<Vec3> all;
  for (const auto& p : scene.primitives) {
    for (const VQ_VERTEX& v : p->vertices) all.push_back({v.x, v.y, v.z});
  }
  return all;
}

// An empty list gives the zero vector instead of a division by zero.
Vec3 Mean(const std::vector<Vec3>& points) {
  Vec3 sum;
  for (const Vec3& p : points) sum = sum + p;
  return points.empty() ? sum : sum * (1.0 / double(points.size()));
}

TEST(AnimationScene, RootMotionTurnsTheObjectAboutItsCentre) {
  // An off-centre cube: normalised, its centre is the origin; moved by the record to x = 1.
  auto model = engine::PrepareModel(OneMesh(Cube(5, 0, 0, 2, 2, 2)), false);
  // With 10 frames the last one is 9, where both tracks have their final key, so frame 9 shows the
  // whole turn and the whole move.
  const Model spin = Template(10, 0, {Keys(5, engine::CHANNEL_ROTATION, 0, {0, 0, 0, 0, 9, 0, 0, 90}),
                                      Keys(5, engine::CHANNEL_POSITION, 0, {0, 0, 0, 0, 9, 0.5f, 0, 0.3f})});
  ImageDesc& desc = DefaultRecord(32, 32);
  desc.oAnmDesc.fPosition[0] = 100;
  Posed rest, end;
  Build(desc, *model, &spin, 0, rest);
  Build(desc, *model, &spin, 9, end);
  const std::vector<Vec3> before = Vertices(rest.scene), after = Vertices(end.scene);
  ASSERT_EQ(before.size(), after.size());
  ASSERT_FALSE(before.empty());
  // Each corner turned by 90 degrees about z round the object's centre, then moved.
  for (size_t i = 0; i < before.size(); ++i) {
    // 1 is the record's 100 in world units, so this is the corner relative to the object's centre.
    // A corner at (0.5, 0.5, 0.5) turns to (-0.5, 0.5, 0.5) and, moved by 1 + 0.5 and 0.3, ends at
    // (1, 0.5, 0.8).
    const Vec3 local = before[i] - Vec3{1, 0, 0};
    EXPECT_NEAR(after[i].x, -local.y + 1.5, 1e-5);
    EXPECT_NEAR(after[i].y, local.x, 1e-5);
    EXPECT_NEAR(after[i].z, local.z + 0.3, 1e-5);
  }
  EXPECT_NEAR(Mean(after).x, 1.5, 1e-5);
  EXPECT_NEAR(end.scene.origin.x, 1.5, 1e-6);
  EXPECT_NEAR(end.scene.origin.z, 0.3, 1e-6);
  // The shadow stays on the ground under the rest pose.
  EXPECT_NEAR(end.scene.shadowPlaneZ, -0.5, 1e-6);
  // -0.5 is the underside of the normalised cube at rest. The last frame lifts that underside to
  // -0.2, yet the plane must be the same in both scenes.
  EXPECT_NEAR(rest.scene.shadowPlaneZ, -0.5, 1e-6);
}

TEST(AnimationScene, LightTracksTurnAndSwitchTheLights) {
  auto model = engine::PrepareModel(OneMesh(Cube(0, 0, 0, 1, 1, 1)), false);
  // Three tracks on two lights: light 0 sweeps its first angle from 0 to 180 and is held red by a
  // single key, while light 3 is switched on at frame 10.
  const Model lights = Template(20, 2, {Keys(2, engine::CHANNEL_LIGHT_ANGLES, 0, {0, 0, 45, 19, 180, 45}),
                                        Keys(2, engine::CHANNEL_LIGHT_ON, 3, {0, 0, 10, 1}),
                                        Keys(2, engine::CHANNEL_LIGHT_COLOR, 0, {0, 1, 0, 0})});
  ImageDesc& desc = DefaultRecord(32, 32);
  // Only light 0 is on in the record, so a second light in the scene can only come from the switch
  // track.
  desc.oSceneDesc.iLightFlags = 0x1;
  // The angle is 180 * frame / 19, about 85.3 at frame 9 and 94.7 at frame 10. The light count
  // jumps between those two frames because a switch holds its old value up to the next key,
  // although Keys asks for linear blending.
  struct Case {
    int frame;
    double angle1;
    size_t count;
  } const cases[] = {{0, 0, 1}, {9, 90 * 9.0 / 19.0 * 2, 1}, {10, 180 * 10.0 / 19.0, 2}, {19, 180, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    Posed posed;
    Build(desc, *model, &lights, c.frame, posed);
    ASSERT_EQ(posed.scene.lights.size(), c.count);
    const Vec3 expected = engine::LightDirection(c.angle1, 45);
    EXPECT_NEAR(posed.scene.lights[0].direction[0], expected.x, 1e-5);
    EXPECT_NEAR(posed.scene.lights[0].direction[1], expected.y, 1e-5);
    EXPECT_NEAR(posed.scene.lights[0].direction[2], expected.z, 1e-5);
    EXPECT_EQ(posed.scene.lights[0].color[0], 1.0f);
    EXPECT_EQ(posed.scene.lights[0].color[1], 0.0f);
  }
  // Without the template the studio's light stays where it is.
  Posed still;
  // The same frame 10 that shows two lights with the template: without it neither the turn nor the
  // switch may take effect.
  Build(desc, *model, nullptr, 10, still);
  const Vec3 studio = engine::LightDirection(desc.oSceneDesc.fLightAngle1[0], desc.oSceneDesc.fLightAngle2[0]);
  EXPECT_NEAR(still.scene.lights[0].direction[0], studio.x, 1e-5);
}

// Packs the colour as 0xRRGGBB so that one comparison covers all three channels. Adding 0.5 rounds
// to the nearest step: green (0, 1, 0) gives 0x00FF00. Channels must lie in 0 to 1, or they spill
// into their neighbours.
uint32_t Diffuse(const engine::BuiltScene& scene, size_t primitive) {
  const VQ_MATERIAL& m = scene.primitives[primitive]->primitive.material;
  return (uint32_t(m.diffuse[0] * 255 + 0.5) << 16) | (uint32_t(m.diffuse[1] * 255 + 0.5) << 8) | uint32_t(m.diffuse[2] * 255 + 0.5);
}

TEST(AnimationScene, OwnColoursTakeThePlaceOfTheStudioMaterial) {
  Model cube = OneMesh(Cube(0, 0, 0, 1, 1, 1));
  engine::ModelMaterial green;
  green.record = engine::NeutralMaterial(engine::PART_SIDES);
  green.record.fColor[0] = 0, green.record.fColor[1] = 1, green.record.fColor[2] = 0;
  cube.materials.push_back(green);
  auto model = engine::PrepareModel(std::move(cube), false);
  ImageDesc& desc = DefaultRecord(32, 32);
  desc.oSceneDesc.iMatTarget = 2;
  // The studio material is red and the cube's own is green, so the colour drawn shows which of the
  // two was used.
  desc.oSceneDesc.fMatColor[0] = 1, desc.oSceneDesc.fMatColor[1] = 0, desc.oSceneDesc.fMatColor[2] = 0;
  // There are no tracks here: the type alone must be enough to bring back the model's own
  // material.
  const Model typeThree = Template(10, 4, {});
  const Model blueing = Template(10, 4, {Keys(1, engine::CHANNEL_COLOR, 0, {0, 0, 0, 0, 9, 0, 0, 1}),
                                         Keys(1, engine::CHANNEL_OPACITY, 2, {0, 100, 9, 40})});
  const Model plain = Template(10, 0, {});
  // The colour track replaces the green entirely, giving black at frame 0 and blue at frame 9.
  // Opacity keys are percentages, so 40 becomes 0.4.
  struct Case {
    const char* what;
    const Model* animation;
    int frame;
    uint32_t colour;
    float opacity;
  } const cases[] = {
      {"studio material", nullptr, 0, 0xFF0000, 1.0f},
      {"template without type 3", &plain, 0, 0xFF0000, 1.0f},
      {"type 3: own material", &typeThree, 0, 0x00FF00, 1.0f},
      {"type 3 colour track at its start", &blueing, 0, 0x000000, 1.0f},
      {"type 3 colour track at its end", &blueing, 9, 0x0000FF, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Posed posed;
    Build(desc, *model, c.animation, c.frame, posed);
    ASSERT_EQ(posed.scene.primitives.size(), 1u);
    EXPECT_EQ(Diffuse(posed.scene, 0), c.colour);
    // The material carries its opacity in the fourth ambient component.
    EXPECT_NEAR(posed.scene.primitives[0]->primitive.material.ambient[3], c.opacity, 1e-6);
  }
}

TEST(AnimationScene, VisibilityHidesTheObjectAPartOrANode) {
  Model two;
  two.meshes.push_back(Cube(-1, 0, 0, 1, 1, 1));
  two.meshes.push_back(Cube(1, 0, 0, 1, 1, 1));
  // Only the first cube is a face part, so hiding that part through the template must leave
  // exactly one primitive.
  two.meshes[0].part = engine::PART_FACE;
  engine::ModelNode parent, child;
  parent.meshes = {0};
  child.parent = 0;
  child.meshes = {1};
  two.nodes = {parent, child};
  two.frameCount = 10;
  // The track sits on node 0, the parent. From frame 6 on both cubes have to vanish, although the
  // child node has no track of its own.
  two.tracks.push_back(Keys(0, engine::CHANNEL_VISIBILITY, 0, {0, 1, 6, 0}));
  auto model = engine::PrepareModel(std::move(two), false);
  const Model blink = Template(10, 0, {Keys(5, engine::CHANNEL_VISIBILITY, 0, {0, 1, 5, 0, 7, 1})});
  const Model faceless = Template(10, 0, {Keys(1, engine::CHANNEL_VISIBILITY, 1, {0, 0})});
  ImageDesc& desc = DefaultRecord(32, 32);
  // The last `blink` case combines two sources: at frame 7 the template shows the object again,
  // but the model's node is still hidden, so one hidden level is enough to draw nothing.
  struct Case {
    const Model* animation;
    int frame;
    size_t primitives;
  } const cases[] = {
      {nullptr, 0, 2}, {nullptr, 5, 2}, {nullptr, 6, 0},  // the parent hides its child too
      {&blink, 4, 2},  {&blink, 5, 0},  {&blink, 6, 0},  {&blink, 7, 0},  // the model's own node track is hidden from 6
      {&faceless, 0, 1},
  };
  for (const Case& c : cases) {
    Posed posed;
    Build(desc, *model, c.animation, c.frame, posed);
    EXPECT_EQ(posed.scene.primitives.size(), c.primitives) << "frame " << c.frame << (c.animation ? " with template" : "");
  }
}

// Five cube "characters" in a row as a text model with per-character tracks.
std::shared_ptr<engine::PreparedModel> Characters(uint8_t order, float spread, std::vector<ModelTrack> tracks) {
  Model text;
  text.frameCount = 11;
  text.animTypes = 4;
  text.text = engine::ModelTextInfo{spread, order, 3, 0, 0};
  // Each character is a node of its own with a unit cube spanning 0 to 1, placed 2 units after the
  // one before. The gaps keep the cubes apart, and the separate nodes let each one follow its own
  // time.
  for (int c = 0; c < 5; ++c) {
    engine::ModelMesh mesh = Cube(0.5, 0.5, 0.5, 1, 1, 1);
    mesh.part = engine::PART_FACE;
    text.meshes.push_back(mesh);
    engine::ModelNode node;
    node.position[0] = float(2 * c);
    node.meshes = {uint32_t(c)};
    text.nodes.push_back(node);
  }
  text.tracks = std::move(tracks);
  return engine::PrepareModel(std::move(text), false);
}

TEST(AnimationScene, CharactersPlayInTurn) {
  const ModelTrack fade = Keys(4, engine::CHANNEL_OPACITY, 0, {0, 0, 10, 100});
  ImageDesc& desc = DefaultRecord(32, 32);
  // Frame 5 of 0 to 10 is time 0.5. With spread 0.8 and order 0 the characters start at 0, 0.2,
  // 0.4, 0.6 and 0.8, and each fades over the remaining 0.2. The third is at (0.5 - 0.4) / 0.2 =
  // 0.5, so 50 percent; the earlier ones are done and the later ones have not begun. With no
  // spread all of them share the time 0.5.
  struct Case {
    uint8_t order;
    float spread;
    int frame;
    float opacity[5];
  } const cases[] = {
      {0, 0.8f, 5, {100, 100, 50, 0, 0}},  {1, 0.8f, 5, {0, 0, 50, 100, 100}}, {2, 0.8f, 5, {0, 50, 100, 50, 0}},
      {0, 0.0f, 5, {50, 50, 50, 50, 50}},  {0, 0.8f, 0, {0, 0, 0, 0, 0}},       {0, 0.8f, 10, {100, 100, 100, 100, 100}},
  };
  for (const Case& c : cases) {
    // Order and spread are stored in the model, so each case needs a freshly prepared one.
    auto model = Characters(c.order, c.spread, {fade});
    Posed posed;
    Build(desc, *model, nullptr, c.frame, posed);
    for (int ch = 0; ch < 5; ++ch) {
      const engine::PartLook& look = posed.pose.nodeLooks[size_t(ch)][1];
      EXPECT_TRUE(look.hasOpacity);
      EXPECT_NEAR(look.opacity, c.opacity[ch], 1e-4) << "order " << int(c.order) << " spread " << c.spread << " frame " << c.frame << " char " << ch;
    }
  }
  // A turn about each character's own centre, a move in normalised units.
  auto model = Characters(0, 0, {Keys(4, engine::CHANNEL_ROTATION, 0, {0, 0, 0, 0, 10, 0, 0, 90}),
                                 Keys(4, engine::CHANNEL_POSITION, 0, {0, 0, 0, 0, 10, 0, 0, 0.25f})});
  Posed rest, end;
  Build(desc, *model, nullptr, 0, rest);
  Build(desc, *model, nullptr, 10, end);
  ASSERT_EQ(end.scene.primitives.size(), 5u);
  for (size_t c = 0; c < 5; ++c) {
    std::vector<Vec3> a, b;
    for (const VQ_VERTEX& v : rest.scene.primitives[c]->vertices) a.push_back({v.x, v.y, v.z});
    for (const VQ_VERTEX& v : end.scene.primitives[c]->vertices) b.push_back({v.x, v.y, v.z});
    const Vec3 ca = Mean(a), cb = Mean(b);
    EXPECT_NEAR(cb.x, ca.x, 1e-5);
    EXPECT_NEAR(cb.y, ca.y, 1e-5);
    // The row is 9 units long before it is normalised, yet the rise is 0.25 exactly, because the
    // track's move is not shrunk along with the characters.
    EXPECT_NEAR(cb.z, ca.z + 0.25, 1e-5);
    // Turned: a corner's offset from the centre (dx, dy) becomes (-dy, dx).
    EXPECT_NEAR(b[0].x - cb.x, -(a[0].y - ca.y), 1e-5);
    EXPECT_NEAR(b[0].y - cb.y, a[0].x - ca.x, 1e-5);
  }
}

TEST(AnimationScene, TheLatticeBendsBeforeTheTextScale) {
  auto model = Characters(0, 0, {Keys(3, engine::CHANNEL_LATTICE_OFFSET, 7, {0, 0, 0, 0, 10, 0.2f, 0, 0.5f})});
  const_cast<Model&>(model->model).lattice = engine::ModelLattice{2, 2, 2, {0, 0, 0}, {0, 0, 0}};
  ImageDesc& desc = DefaultRecord(32, 32);
  desc.oTextMesh.scaleX = 2;
  desc.oTextMesh.scaleZ = 3;
  Posed rest, bent;
  Build(desc, *model, nullptr, 0, rest);
  Build(desc, *model, nullptr, 10, bent);
  EXPECT_FALSE(rest.pose.lattice.has_value());  // nothing moved: the meshes are used as they are
  ASSERT_TRUE(bent.pose.lattice.has_value());
  // Built by hand over the normalised box, as a reference independent of the pose. The lattice's
  // own box is all zeros, which makes it take the model's box. Index 7 is the last of the 2 x 2 x
  // 2 points, the corner with the highest x, y and z.
  engine::Lattice expected({2, 2, 2, {0, 0, 0}, {0, 0, 0}}, model->box);
  expected.SetOffset(7, {0.2, 0, 0.5});
  const std::vector<Vec3> before = Vertices(rest.scene), after = Vertices(bent.scene);
  ASSERT_EQ(before.size(), after.size());
  const Vec3 size = model->box.max - model->box.min;
  double largest = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    // Takes the text scale of 2 and 3 off the resting vertex, so that the reference lattice works
    // in the unscaled box; the scale is put back on the result below. Bending the scaled vertices
    // instead would place many of them outside the box.
    const Vec3 normalised{before[i].x / 2, before[i].y, before[i].z / 3};
    const Vec3 moved = expected.Deform(normalised);
    EXPECT_NEAR(after[i].x, moved.x * 2, 1e-5);
    EXPECT_NEAR(after[i].y, moved.y, 1e-5);
    EXPECT_NEAR(after[i].z, moved.z * 3, 1e-5);
    largest = std::fmax(largest, after[i].z - before[i].z);
  }
  // The far top corner (s = t = u = 1) moves the whole offset: 0.5 of the box height, times 3.
  EXPECT_NEAR(largest, 0.5 * size.z * 3, 1e-5);
}

}  // namespace
}  // namespace engine_test
