// The frame cache behind playback: what is rendered, what is copied, what invalidates it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "frame_engine.h"
#include "scene/export_choices.h"
#include "scene/frame_cache.h"
#include "scene/playback.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "scene/studio_state.h"
#include "shell/shell_globals.h"

namespace {

using frame_engine::Mark;
using frame_engine::Renders;

// Runs against the marking engine, so a test can tell from the bytes which frame is shown and from
// Renders() whether it was drawn or copied.
class FrameCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    frame_engine::StartAnimatedScene(64, 48, 10, 30);
    // StartAnimatedScene does not touch this global, and one of the key cases below sets it to 1,
    // so it would otherwise leak into later tests.
    g_transparencySwitch = 0;
  }
  void TearDown() override { FreeFrameCache(); }

  // Changes canvas and content together, so the image has no border.
  static void SetSize(int w, int h) {
    SceneDesc& scene = m_oImageDesc.oSceneDesc;
    scene.iWidth = scene.iRenderWidth = w;
    scene.iHeight = scene.iRenderHeight = h;
  }
  // Four bytes per pixel, widened before multiplying; the default 64 x 48 scene gives 12288.
  static size_t FrameBytes() {
    return static_cast<size_t>(m_oImageDesc.oSceneDesc.iWidth) * m_oImageDesc.oSceneDesc.iHeight * 4;
  }
  // Every byte of the shown buffer equals `value`.
  static bool BufferIs(const uint8_t* buffer, uint8_t value) {
    for (size_t i = 0; i < FrameBytes(); ++i)
      if (buffer[i] != value) return false;
    return true;
  }
  static uint8_t* Shown() { return m_oImageDesc.oSceneDesc.pOutBuffer.get(); }
};

// The list is emptied between the two passes, so whatever it holds at the end was rendered in the
// second pass.
TEST_F(FrameCacheTest, FirstPassRendersEachFrameAndLaterPassesOnlyCopy) {
  for (int f = 0; f < g_playerFrameCount; ++f) ShowFrame(f, 1);
  ASSERT_EQ(Renders().size(), 30u);
  Renders().clear();
  for (int f = 0; f < g_playerFrameCount; ++f) {
    // Wiping the buffer first means the mark can only come from this call, not from the frame left
    // by the previous one.
    std::memset(Shown(), 0, FrameBytes());
    ShowFrame(f, 1);
    // The marks of the 30 frames are all different and none is 0: 7, 20, 33 and so on, with frame
    // 29 at 384 - 256 = 128. A wrong frame or an untouched buffer is therefore noticed.
    ASSERT_TRUE(BufferIs(Shown(), Mark(f))) << "frame " << f;
    EXPECT_EQ(m_oImageDesc.oAnmDesc.iCurrentFrame, f);
  }
  EXPECT_TRUE(Renders().empty());
  EXPECT_EQ(CachedFrameCount(), 30);
}

struct ClampCase {
  int asked;
  int shown;
};

class ShowFrameClamp : public FrameCacheTest, public testing::WithParamInterface<ClampCase> {};

TEST_P(ShowFrameClamp, FramesOutsideThePlayerAreClamped) {
  ShowFrame(GetParam().asked, 1);
  ASSERT_EQ(Renders().size(), 1u);
  EXPECT_EQ(Renders()[0].frame, GetParam().shown);
  EXPECT_EQ(m_oImageDesc.oAnmDesc.iCurrentFrame, GetParam().shown);
  EXPECT_TRUE(IsFrameCached(GetParam().shown));
}

// The limit is the 30 player frames, not the 10 output frames: 29 is accepted, while 30 and 33
// both end at 29.
INSTANTIATE_TEST_SUITE_P(Cases, ShowFrameClamp,
                         testing::Values(ClampCase{-5, 0}, ClampCase{0, 0}, ClampCase{29, 29}, ClampCase{33, 29},
                                         ClampCase{30, 29}));

// The change is stored as a function and run inside the test, after a frame has been cached,
// rather than when the table is built.
struct KeyCase {
  const char* what;
  std::function<void()> change;
  bool invalidates;
};

class KeyChange : public FrameCacheTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyChange, OnlyWhatChangesThePictureInvalidates) {
  ShowFrame(4, 1);
  // The key must count as unchanged right after a render, or the cases that expect a change would
  // prove nothing. The marking engine rewrites the axis points at each render, so a key that
  // included them would already fail here.
  ASSERT_EQ(FrameCacheKeyChanged(), 0);
  GetParam().change();
  // Asking must not adopt the new key: the ShowFrame that follows still has to notice the change
  // and render again.
  EXPECT_EQ(FrameCacheKeyChanged(), GetParam().invalidates ? 1 : 0);
  Renders().clear();
  ShowFrame(4, 1);
  EXPECT_EQ(Renders().size(), GetParam().invalidates ? 1u : 0u);
}

// Entries marked true alter the picture. Those marked false are bookkeeping, such as the current
// frame, which ShowFrame sets itself, or the output path. The animation path differs in case alone
// and must compare equal. The first field becomes the test name, so it has to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyChange,
    testing::Values(
        KeyCase{"frame_rate", [] { m_oImageDesc.oAnmDesc.iFrameRate += 5; }, true},
        KeyCase{"light", [] { m_oImageDesc.oSceneDesc.fLightAngle1[1] += 10; }, true},
        KeyCase{"material", [] { m_oImageDesc.oMaterial.fGloss += 0.25f; }, true},
        KeyCase{"scene_material", [] { m_oImageDesc.oSceneDesc.fMatColor[0] = 0.3f; }, true},
        KeyCase{"text", [] { m_oImageDesc.oTextMesh.text[0] = 'Q'; }, true},
        KeyCase{"glow", [] { m_oImageDesc.fGlowStrength += 1; }, true},
        KeyCase{"image_processing", [] { m_oImageDesc.oImageProcDesc.oColumn1.fBrightness += 0.1f; }, true},
        KeyCase{"rotation", [] { m_oImageDesc.oAnmDesc.fRotation[2] = 45; }, true},
        KeyCase{"transparency_mode", [] { m_oImageDesc.oOutputDesc.iTransparencyMode = 1; }, true},
        KeyCase{"transparency_switch", [] { g_transparencySwitch = 1; }, true},
        KeyCase{"sketch_texture", [] { std::strcpy(g_sketchTexturePaths[0], ".\\map\\other.bmp"); }, true},
        KeyCase{"size", [] { m_oImageDesc.oSceneDesc.iWidth = 32; }, true},
        KeyCase{"current_frame", [] { m_oImageDesc.oAnmDesc.iCurrentFrame = 7; }, false},
        KeyCase{"frame_count", [] { m_oImageDesc.oAnmDesc.iFrameCount = 5; }, false},
        KeyCase{"engine_frame", [] { m_oImageDesc.oAnmDesc.iEngineFrame = 90; }, false},
        KeyCase{"axis_points", [] { m_oImageDesc.oSceneDesc.aiAxisPoints[3] = 999; }, false},
        KeyCase{"preview_quality_bit", [] { m_oImageDesc.oSceneDesc.iRenderFlags ^= RENDER_PREVIEW_QUALITY; }, false},
        KeyCase{"anim_path_case", [] { std::strcpy(m_oImageDesc.oAnmDesc.szAnimPath, ".\\SYSTEM\\ANIM\\SPIN.SCX"); },
                false},
        KeyCase{"output_path", [] { std::strcpy(m_oImageDesc.oOutputDesc.szOutputPath, "x.gif"); }, false}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.what); });

TEST_F(FrameCacheTest, AnImageWiderThan256RendersEveryFrameAndAllocatesNothing) {
  // One pixel over the 256 limit, so the smallest width that turns caching off.
  SetSize(257, 40);
  ShowFrame(3, 1);
  ShowFrame(3, 0);
  ShowFrame(3, 1);
  EXPECT_EQ(Renders().size(), 3u);  // render 0 still renders
  EXPECT_EQ(CachedFrameCount(), 0);
  // A handle of 0 means no block exists, which is stricter than an empty one.
  EXPECT_EQ(FrameCacheHandle(), 0u);
  EXPECT_TRUE(BufferIs(Shown(), Mark(3)));
}

TEST_F(FrameCacheTest, RenderZeroStoresWhatTheCallerRendered) {
  // Frame 3 drawn by the engine would be 7 + 39 = 46, or 0x2E, so finding 0x55 later proves that
  // the caller's own pixels were stored.
  std::memset(Shown(), 0x55, FrameBytes());
  ShowFrame(3, 0);
  EXPECT_TRUE(Renders().empty());
  EXPECT_TRUE(IsFrameCached(3));
  // Wiped so that the final check sees a copy out of the cache, not the bytes left from above.
  std::memset(Shown(), 0, FrameBytes());
  ShowFrame(3, 1);
  EXPECT_TRUE(Renders().empty());
  EXPECT_TRUE(BufferIs(Shown(), 0x55));
}

TEST_F(FrameCacheTest, APlayerWithoutFramesRendersWithoutStoring) {
  // With no player frames there is no last frame to clamp to; the request for frame 2 falls back
  // to frame 0 and nothing is kept.
  g_playerFrameCount = 0;
  ShowFrame(0, 1);
  ShowFrame(2, 1);
  EXPECT_EQ(Renders().size(), 2u);
  EXPECT_EQ(Renders()[1].frame, 0);
  EXPECT_EQ(CachedFrameCount(), 0);
}

TEST_F(FrameCacheTest, AnotherPlayerFrameCountReallocates) {
  ShowFrame(2, 1);
  g_playerFrameCount = 40;
  Renders().clear();
  // Frame 35 exists only under the new count. Frame 2 was cached before, but the old block is
  // gone, so it is rendered again and the total is two.
  ShowFrame(35, 1);
  ShowFrame(2, 1);
  EXPECT_EQ(Renders().size(), 2u);
  // The count is that of the slots in the block, not of the filled ones: two frames have been
  // drawn, yet it is 40.
  EXPECT_EQ(CachedFrameCount(), 40);
  EXPECT_TRUE(IsFrameCached(35));
  g_playerFrameCount = 20;
  ShowFrame(35, 1);  // clamped to the new last frame, inside the new block
  EXPECT_EQ(CachedFrameCount(), 20);
  EXPECT_TRUE(IsFrameCached(19));
}

// With the output preview flag and a transparency mode set, the cache has to take its pixels from
// pOutBuffer2 and put them back there.
TEST_F(FrameCacheTest, TheOutputVersionIsCachedWhileTheOutputPreviewShowsTransparency) {
  m_oImageDesc.oSceneDesc.iRenderFlags |= RENDER_OUTPUT_PREVIEW;
  m_oImageDesc.oOutputDesc.iTransparencyMode = 1;
  ShowFrame(2, 1);
  // Mark(2) is 33, so the second buffer holds 222. The cast is needed because ~ works on int and
  // would give -34.
  EXPECT_TRUE(BufferIs(CachedFramePixels(2), static_cast<uint8_t>(~Mark(2))));
  std::memset(m_oImageDesc.oSceneDesc.pOutBuffer2.get(), 0, FrameBytes());
  ShowFrame(2, 1);
  EXPECT_TRUE(BufferIs(m_oImageDesc.oSceneDesc.pOutBuffer2.get(), static_cast<uint8_t>(~Mark(2))));
}

TEST_F(FrameCacheTest, TheBlockIsRegisteredWithItsSize) {
  ShowFrame(0, 1);
  ASSERT_NE(FrameCacheHandle(), 0u);
  // 12288 bytes x 30 frames = 368640, reserved in full although one frame has been shown.
  EXPECT_EQ(Ptr32Size(FrameCacheHandle()), FrameBytes() * 30);
  // Kept from before the release, so the test can show that an old handle no longer resolves to
  // memory.
  uint32_t handle = FrameCacheHandle();
  FreeFrameCache();
  EXPECT_EQ(Ptr32Get(handle), nullptr);
  EXPECT_EQ(CachedFrameCount(), 0);
}

}  // namespace
