/*
 * Draws small scenes of cube faces through the shaded pass and reads back what it left in the
 * primitives, the texture table and the kit's render states. MakeFaces builds a scene from image
 * indices and flags, and Draw takes it through the frames, the scene textures and DrawShaded, in
 * that order. The last test goes through RenderScene instead, to see the states after a whole
 * render. The texture table, the parameters and the kit's states are global, so each case sets
 * what it depends on before it draws.
 */
#include <string>
#include <vector>

#include "internal_fixture.h"
#include "parameters.h"
#include "renderer_common/frame_ops.h"
#include "renderer_common/work_frames.h"
#include "scene_render.h"
#include "scene_textures.h"
#include "shaded_draw.h"
#include "test_scenes/test_scene.h"
#include "vq/vq.h"

namespace inkline_internal {
namespace {

using testscenes::Scene;

class InklineShadedDraw : public InklineInternal {
 protected:
  // The scene goes first, while the kit its primitives were drawn with is still running.
  void TearDown() override {
    scene_.reset();
    InklineInternal::TearDown();
  }
  // Faces with the given image indices and flags, and two 8 x 8 images: 0 of 32 bits, 1 of 24.
  PX_SCENE& MakeFaces(const std::vector<std::pair<int, int>>& faces) {
    // This replaces the former scene, so a reference returned by an earlier call must not be used
    // after it.
    scene_ = std::make_unique<Scene>();
    // The buffers match the formats: 8 * 8 * 4 = 256 bytes with alpha for image 0 and 8 * 8 * 3 =
    // 192 bytes without for image 1.
    scene_->AddImage(8, 8, 3, std::vector<uint8_t>(8 * 8 * 4, 0x80));
    scene_->AddImage(8, 8, 2, std::vector<uint8_t>(8 * 8 * 3, 0x60));
    const float offset[3] = {0, 0, 0};
    for (const auto& [image, flags] : faces) {
      testscenes::Mesh face = testscenes::CubeFaceMesh(1.0f, offset);
      const int i = scene_->AddPrimitive(face, face, testscenes::ObjectMaterial(0.25f, 0.5f, 0.75f), image);
      // The flags are added to those AddPrimitive has set, not put in their place.
      scene_->primitive(i).flags |= flags;
    }
    scene_->Bind({});
    return scene_->record();
  }
  // SetupSceneTextures comes before DrawShaded, which draws with the textures it made. A failed
  // ASSERT leaves just this helper, and the calling test runs on to its own checks.
  void Draw(PX_SCENE& s, int style) {
    ASSERT_TRUE(MakeColorDepthFrames(32, 32));
    vqBeginScene(&s.camera);
    SetupSceneTextures(s.primitives, s.primitiveCount, s.primitiveImage, s.images, s.imageCount);
    ASSERT_EQ(DrawShaded(s.primitives, s.primitiveCount, s.lights, s.lightCount, s.ambientColor, s.imageCount,
                         s.primitiveImage, style), 1);
  }

  std::unique_ptr<Scene> scene_;
};

TEST_F(InklineShadedDraw, PrimitivesSharingAnImageShareA24BitTexture) {
  // Image 0 has 32 bits, but both faces are opaque, so its alpha is dropped and one 24-bit texture
  // serves them both.
  PX_SCENE& s = MakeFaces({{0, 0}, {0, 0}});
  Draw(s, 15);
  ASSERT_NE(TextureTable[0], nullptr);
  EXPECT_EQ(TextureTable[0]->format, VQ_TEXFMT_RGB24);
  EXPECT_EQ(s.primitives[0]->texture, TextureTable[0]);
  EXPECT_EQ(s.primitives[1]->texture, TextureTable[0]);
}

// A translucent primitive gets its own 32-bit texture, which takes the slot over; one whose
// image has no alpha gets none.
TEST_F(InklineShadedDraw, TranslucentPrimitivesGetTheirOwn32BitTexture) {
  // An opaque and a translucent face compete for image 0, while image 1 is used by a translucent
  // face alone; slot 1 therefore stays empty.
  PX_SCENE& s = MakeFaces({{0, 0}, {0, 0x1000}, {1, 0x1000}});
  Draw(s, 15);
  ASSERT_NE(TextureTable[0], nullptr);
  EXPECT_EQ(TextureTable[0]->format, VQ_TEXFMT_ARGB32);
  EXPECT_EQ(s.primitives[1]->texture, TextureTable[0]);
  EXPECT_EQ(TextureTable[1], nullptr);
  EXPECT_EQ(s.primitives[2]->texture, nullptr);
}

// Indices outside the scene's images, and styles 7 and 8, draw untextured, whatever pointer
// the primitive held before (it may name a texture an earlier render deleted).
TEST_F(InklineShadedDraw, TextureSetAtEveryDraw) {
  // The address is never read, just compared: a draw that left the old pointer alone would show it
  // here.
  VQ_TEXTURE* const stale = reinterpret_cast<VQ_TEXTURE*>(0x10);
  struct Case {
    int image, style;
    bool textured;
  };
  // The scene has images 0 and 1, so -1, -2, 2 and 1023 lie outside on both sides. Styles 7 and 8
  // get a valid index, which shows that there the style decides.
  const Case cases[] = {{-1, 15, false}, {-2, 15, false}, {2, 15, false}, {1023, 15, false},
                        {0, 7, false},   {0, 8, false},   {1, 14, true},  {1, 18, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    SCOPED_TRACE(c.style);
    PX_SCENE& s = MakeFaces({{c.image, 0}});
    s.primitives[0]->texture = stale;
    Draw(s, c.style);
    // The table is indexed only when a texture is expected, so an index such as -1 never reaches
    // it.
    EXPECT_EQ(s.primitives[0]->texture, c.textured ? TextureTable[c.image] : nullptr);
  }
}

// Without the colour and depth frames the translucent passes cannot keep the opaque image.
TEST_F(InklineShadedDraw, TranslucentPassesWithoutFramesFail) {
  // Image -1 keeps textures out of it, so SetupSceneTextures is not needed. One opaque and one
  // translucent face give the blended pass an image to keep.
  PX_SCENE& s = MakeFaces({{-1, 0}, {-1, 0x1000}});
  ReleaseColorDepthFrames();
  vqBeginScene(&s.camera);
  std::string messages;
  vqSetDebugHook([](const char* text, void* out) { *static_cast<std::string*>(out) += text; }, &messages);
  EXPECT_EQ(DrawShaded(s.primitives, s.primitiveCount, s.lights, s.lightCount, s.ambientColor, 0, s.primitiveImage, 15), 0);
  // The hook holds the address of a local string and is removed before that string goes out of
  // scope.
  vqSetDebugHook(nullptr, nullptr);
  EXPECT_NE(messages.find("INKLINE translucent pass: no frames at 32 x 32"), std::string::npos) << messages;
  // The failure must not leave blending on for the next draw.
  EXPECT_EQ(halGetState(VQRS_BLENDENABLE), 0);
}

TEST_F(InklineShadedDraw, WrapStatesFollowTheFlags) {
  // Each row holds the flags, then the expected U and V states: 0x4000 turns wrapping off in U,
  // 0x8000 in V, and 0xC000 in both.
  const int cases[][3] = {{0, 1, 1}, {0x4000, 0, 1}, {0x8000, 1, 0}, {0xC000, 0, 0}};
  for (const auto& c : cases) {
    PX_SCENE& s = MakeFaces({{0, c[0]}});
    Draw(s, 15);
    EXPECT_EQ(halGetState(VQRS_WRAPU), c[1]) << c[0];
    EXPECT_EQ(halGetState(VQRS_WRAPV), c[2]) << c[0];
  }
}

// Styles 7 and 12 draw their vertex colours unlit: the ink colour, the material's diffuse.
TEST_F(InklineShadedDraw, VertexColoursAndModes) {
  // The ink packs to 0xFFFF7F00, as 0.5 * 255 = 127.5 is truncated to 0x7F.
  g_params.param4Color[0] = 1.0f;
  g_params.param4Color[1] = 0.5f;
  g_params.param4Color[2] = 0.0f;
  struct Case {
    int style, mode;
    uint32_t colour;  // 0: left as made
  };
  const Case cases[] = {{7, VQ_MODE_TRANSFORM, 0xFFFF7F00u},
                        {12, VQ_MODE_TRANSFORM, PackOpaqueColor(0.25f, 0.5f, 0.75f)},
                        {0, VQ_MODE_TRANSFORM, 0},
                        {15, VQ_MODE_LIT, 0},
                        {17, VQ_MODE_LIT, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    PX_SCENE& s = MakeFaces({{-1, 0}});
    Draw(s, c.style);
    EXPECT_EQ(s.primitives[0]->mode, c.mode);
    // Where the style does not write the colour, the mesh's own white must still be there.
    EXPECT_EQ(s.primitives[0]->vertices[0].diffuse, c.colour ? c.colour : 0xFFFFFFFFu);
  }
}

// The state a render leaves: fill by style, affine texture coordinates, the texture blend of
// "TextureBlend", and the blended pass's states put back.
TEST_F(InklineShadedDraw, StatesAfterARender) {
  struct Case {
    int style, textureBlend;
    bool translucent;
    int fill, blendState;
  };
  const Case cases[] = {{15, 2, false, VQ_FILL_SOLID, VQ_TEXBLEND_MODULATE},
                        {15, 1, true, VQ_FILL_SOLID, VQ_TEXBLEND_REPLACE},
                        {14, 0, true, VQ_FILL_SOLID, 0},
                        {18, 2, false, VQ_FILL_WIREFRAME, VQ_TEXBLEND_MODULATE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    // Reset comes before TextureBlend, since the other way round it would undo the setting.
    SetParameter(c.style, "Reset", 0);
    SetParameter(c.style, "TextureBlend", c.textureBlend);
    // The textured face uses the 24-bit image. The second face is the only one that can be
    // translucent, so the translucent field decides whether the blended pass has anything to draw.
    PX_SCENE& s = MakeFaces({{1, 0}, {-1, c.translucent ? 0x1000 : 0}});
    s.primitives[1]->material.diffuse[3] = 0.5f;
    ASSERT_EQ(RenderScene(&s), 1);
    EXPECT_EQ(halGetState(VQRS_FILLMODE), c.fill);
    EXPECT_EQ(halGetState(VQRS_PERSPECTIVE), 0);
    EXPECT_EQ(halGetState(VQRS_TEXTUREBLEND), c.blendState);
    // From here on the values are the same for every case: depth writes on, blending and alpha
    // test off, factors one and zero. A blended pass that left its own states would break the
    // cases with a translucent face.
    EXPECT_EQ(halGetState(VQRS_ZFUNC), VQ_CMP_LESSEQUAL);
    EXPECT_EQ(halGetState(VQRS_ZWRITE), 1);
    EXPECT_EQ(halGetState(VQRS_BLENDENABLE), 0);
    EXPECT_EQ(halGetState(VQRS_ALPHATEST), 0);
    EXPECT_EQ(halGetState(VQRS_SRCBLEND), VQ_BLEND_ONE);
    EXPECT_EQ(halGetState(VQRS_DESTBLEND), VQ_BLEND_ZERO);
  }
}

}  // namespace
}  // namespace inkline_internal
