#include "scx_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "matrix.h"
#include "scx_format.h"

namespace {

using engine::Model;
using engine::Vec3;

Model Compile(const std::string& text) {
  Model model;
  std::string error;
  EXPECT_TRUE(scxc::CompileScxSource(text, "t.scxsrc", model, error)) << error;
  return model;
}

Vec3 At(const std::vector<float>& v, uint32_t i) { return {v[i * 3], v[i * 3 + 1], v[i * 3 + 2]}; }

// Every triangle of a closed convex mesh centred at the origin faces away from the centre.
void ExpectOutwardWinding(const engine::ModelMesh& mesh) {
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vec3 a = At(mesh.positions, mesh.indices[t]), b = At(mesh.positions, mesh.indices[t + 1]),
               c = At(mesh.positions, mesh.indices[t + 2]);
    const Vec3 n = (b - a).Cross(c - a);
    const Vec3 centre = (a + b + c) * (1.0 / 3);
    ASSERT_GT(n.Dot(centre), 0) << "triangle " << t / 3;
    // The stored normals agree with the winding.
    EXPECT_GT(n.Dot(At(mesh.normals, mesh.indices[t])), 0);
  }
}

TEST(ScxSource, GeneratorsWindCounterClockwiseFromOutside) {
  const Model box = Compile("mesh name=b\nbox size=1,2,3\n");
  ASSERT_EQ(box.meshes.size(), 1u);
  EXPECT_EQ(box.meshes[0].VertexCount(), 24u);
  EXPECT_EQ(box.meshes[0].indices.size(), 36u);
  ExpectOutwardWinding(box.meshes[0]);

  const Model sphere = Compile("mesh name=s\nsphere radius=0.5 rings=8 segments=12\n");
  ExpectOutwardWinding(sphere.meshes[0]);
  EXPECT_EQ(sphere.meshes[0].indices.size() / 3, size_t{2 * 12 * (8 - 1)});
  for (size_t i = 0; i < sphere.meshes[0].VertexCount(); ++i) EXPECT_NEAR(At(sphere.meshes[0].positions, i).Length(), 0.5, 1e-6);

  const Model plane = Compile("mesh name=p\nplane size=2,1\n");
  const auto& p = plane.meshes[0];
  const Vec3 n = (At(p.positions, p.indices[1]) - At(p.positions, p.indices[0])).Cross(At(p.positions, p.indices[2]) - At(p.positions, p.indices[0]));
  EXPECT_LT(n.y, 0);  // faces the front (-y)
  EXPECT_EQ(p.uvs.size(), 8u);
}

TEST(ScxSource, EveryDirectiveSurvivesWriteAndRead) {
  const std::string source = R"(# all chunks
head frames=30 anim=5 kind=1
material name="face one" color=1,0.5,0.25 specular=10 gloss=20 opacity=50 opacitymode=2 part=1 mapcoord=3 repeat=2,3 scale=4,5 offset=6,7 texture=".\tex a.bmp" bump=b.bmp opacitymap=o.bmp
material name=sides
mesh name=tri material=1 part=1
v 0,0,0
v 1 0 0
v 0,0,1
vn 0,-1,0
vn 0,-1,0
vn 0,-1,0
vt 0,0
vt 1,0
vt 0,1
f 0,1,2
mesh name=cube
box
node name=root meshes=0,1 pivot=1,2,3 pos=4,5,6 rot=7,8,9 scale=1,2,3
node name=child parent=0 meshes=1
track target=4 channel=1 index=2 interp=2 comps=3
key frame=0 value=1,2,3
key frame=10 value=4,5,6
light on=1 color=1,0,0 a1=10 a2=20 dist=300
light on=0
ffd size=3,4,2 min=-1,-1,-1 max=1,1,1
text spread=0.5 order=3 seed=7 face=0 sides=1
image mesh=1 keepaspect=1
)";
  const Model model = Compile(source);
  const std::vector<uint8_t> bytes = engine::WriteScx(model);
  Model back;
  std::string error;
  ASSERT_TRUE(engine::ReadScx(bytes.data(), bytes.size(), back, error)) << error;
  EXPECT_EQ(back.frameCount, 30u);
  EXPECT_EQ(back.animTypes, 5u);
  EXPECT_EQ(back.kind, 1u);
  ASSERT_EQ(back.materials.size(), 2u);
  EXPECT_EQ(std::memcmp(&back.materials[0].record, &model.materials[0].record, sizeof(MaterialRecord)), 0);
  EXPECT_EQ(back.materials[0].name, "face one");
  EXPECT_STREQ(back.materials[0].record.szTexturePath, ".\\tex a.bmp");
  EXPECT_EQ(back.materials[0].record.iMapRepeat, 2 | (3 << 16));
  ASSERT_EQ(back.meshes.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back.meshes[i].name, model.meshes[i].name);
    EXPECT_EQ(back.meshes[i].positions, model.meshes[i].positions);
    EXPECT_EQ(back.meshes[i].normals, model.meshes[i].normals);
    EXPECT_EQ(back.meshes[i].uvs, model.meshes[i].uvs);
    EXPECT_EQ(back.meshes[i].indices, model.meshes[i].indices);
    EXPECT_EQ(back.meshes[i].material, model.meshes[i].material);
    EXPECT_EQ(back.meshes[i].part, model.meshes[i].part);
  }
  ASSERT_EQ(back.nodes.size(), 2u);
  EXPECT_EQ(back.nodes[1].parent, 0);
  EXPECT_EQ(back.nodes[0].meshes, (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(back.nodes[0].rotationDeg[2], 9.0f);
  ASSERT_EQ(back.tracks.size(), 1u);
  EXPECT_EQ(back.tracks[0].keys, model.tracks[0].keys);
  EXPECT_EQ(back.tracks[0].interpolation, 2);
  ASSERT_EQ(back.lights.size(), 2u);
  EXPECT_EQ(back.lights[0].distance, 300.0f);
  EXPECT_EQ(back.lights[1].on, 0u);
  ASSERT_TRUE(back.lattice);
  EXPECT_EQ(back.lattice->m, 4);
  ASSERT_TRUE(back.text);
  EXPECT_EQ(back.text->seed, 7u);
  EXPECT_EQ(back.text->order, 3);
  ASSERT_TRUE(back.image);
  EXPECT_EQ(back.image->pictureMesh, 1u);
  EXPECT_EQ(back.image->keepAspect, 1);
  // Written again, the bytes are the same.
  EXPECT_EQ(engine::WriteScx(back), bytes);
}

// Animation lines by name: the numbers they stand for, the channel's width, lattice points.
TEST(ScxSource, TracksByName) {
  const Model model = Compile(R"(head frames=30 anim=1 kind=3
ffd size=3,4,2
track target=root channel=rot interp=catmull
  key frame=0 value=0,0,0
track target=light channel=angles index=3 interp=step
track target=lattice channel=offset point=2,1,1
track target=char channel=opacity index=1
track target=5 channel=9 interp=0 comps=1
text order=centre
)");
  ASSERT_EQ(model.tracks.size(), 5u);
  struct Expected {
    int target, channel, interp, comps, index;
  } const expected[] = {{5, 1, 2, 3, 0}, {2, 5, 0, 2, 3}, {3, 8, 1, 3, 2 + 3 * (1 + 4 * 1)}, {4, 4, 1, 1, 1}, {5, 9, 0, 1, 0}};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(model.tracks[i].target, expected[i].target);
    EXPECT_EQ(model.tracks[i].channel, expected[i].channel);
    EXPECT_EQ(model.tracks[i].interpolation, expected[i].interp);
    EXPECT_EQ(model.tracks[i].components, expected[i].comps);
    EXPECT_EQ(model.tracks[i].index, expected[i].index);
  }
  EXPECT_EQ(model.tracks[0].keys, (std::vector<float>{0, 0, 0, 0}));
  EXPECT_EQ(model.text->order, 2);
  // A lattice sets type 1 by itself.
  EXPECT_EQ(Compile("head anim=4\nffd size=2,2,2\n").animTypes, 5u);
  EXPECT_EQ(Compile("head anim=4\n").animTypes, 4u);
}

TEST(ScxSource, ErrorsNameFileAndLine) {
  struct Case {
    const char* source;
    const char* error;
  };
  const Case cases[] = {
      {"head kind=9\n", "t.scxsrc:1: kind must be a whole number in 0..3"},
      {"\nbox\n", "t.scxsrc:2: geometry before any mesh line"},
      {"mesh name=a\nv 1,2\n", "t.scxsrc:2: needs 3 numbers"},
      {"mesh name=a\nv 1,x,2\n", "t.scxsrc:2: value: \"x\" is not a number"},
      {"head\nhead\n", "t.scxsrc:2: a second head line"},
      {"mesh name=a colour=1\n", "t.scxsrc:1: unknown key \"colour\""},
      {"frob\n", "t.scxsrc:1: unknown directive \"frob\""},
      {"mesh name=\"a\n", "t.scxsrc:1: a quote is not closed"},
      {"key frame=1\n", "t.scxsrc:1: a key before any track line"},
      {"track target=part channel=opacity\nkey frame=2\nkey frame=1\n", "t.scxsrc:3: keys must be in frame order"},
      {"track target=root channel=opacity\n", "t.scxsrc:1: a root track takes no opacity channel of 1 values"},
      {"track target=node channel=pos comps=2\n", "t.scxsrc:1: a node track takes no pos channel of 2 values"},
      {"track target=spin\n", "t.scxsrc:1: target: \"spin\" is not a number"},
      {"track target=light channel=on index=4\n", "t.scxsrc:0: a light track names index 4 that is not there"},
      {"track target=node channel=rot index=1\n", "t.scxsrc:0: a node track names index 1 that is not there"},
      {"track target=lattice channel=offset index=0\n", "t.scxsrc:0: a lattice track names index 0 without a lattice"},
      {"track target=lattice channel=offset point=0,0,0\n", "t.scxsrc:1: point before the ffd line"},
      {"ffd size=2,3,2\ntrack target=lattice channel=offset point=0,3,0\n", "t.scxsrc:2: point outside the lattice"},
      {"track target=root channel=pos point=1,1,1\n", "t.scxsrc:1: point is for lattice tracks"},
      {"node name=n parent=0\n", "t.scxsrc:1: parent must be a whole number in -1..-1"},
      {"mesh name=a\nv 0,0,0\nf 0,0,1\n", "t.scxsrc:0: mesh \"a\" names a vertex it does not have"},
      {"mesh name=a material=2\n", "t.scxsrc:0: mesh \"a\" names a material that is not defined"},
  };
  for (const Case& c : cases) {
    Model model;
    std::string error;
    EXPECT_FALSE(scxc::CompileScxSource(c.source, "t.scxsrc", model, error)) << c.source;
    EXPECT_EQ(error, c.error) << c.source;
  }
}

}  // namespace
