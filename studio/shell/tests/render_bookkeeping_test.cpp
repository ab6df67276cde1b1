// The render bookkeeping that needs no pictures: whether an output may reuse the last render,
// the text-model rebuild's flags, and output sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "shell/startup_checks.h"
#include "support/engine_double.h"

namespace {

// The code under test keeps its state in globals, so the constructor puts the image description,
// custom size mode, render validity and the list of recorded renders back before a test runs.
// Without that, one parameter case would see what the case before it left behind.
class RenderBookkeeping : public testing::Test {
 protected:
  RenderBookkeeping() {
    ResetImageDesc(1);
    g_customSizeMode = 0;
    g_renderValid = 1;
    engine_double::Renders().clear();
  }
};

// expectedBit is the one bit of the mask 0x101 that must be set: 0x1 asks for a new render, 0x100
// reuses the last one.
struct OutputCase {
  int renderValid;
  int customMode;
  bool changeScene;
  int expectedBit;
  int expectedValid;
};

class MarkOutput : public RenderBookkeeping, public testing::WithParamInterface<OutputCase> {};

TEST_P(MarkOutput, RendersAnewOnlyWhenTheLastRenderCannotServe) {
  const OutputCase& c = GetParam();
  ImageDesc scratch;
  MarkOutputChange(&scratch);  // the check now knows the scene
  // Turning the camera after the first call makes the scene differ from the one that call saw,
  // while its sizes stay equal.
  if (c.changeScene) m_oImageDesc.oSceneDesc.fCamAzimuth += 10;
  g_renderValid = c.renderValid;
  g_customSizeMode = c.customMode;
  // The custom sizes repeat the scene's own, so custom mode brings no size change of its own.
  g_customCanvas = m_oImageDesc.oSceneDesc.iWidth;
  g_customWidth = m_oImageDesc.oSceneDesc.iRenderWidth;
  g_customHeight = m_oImageDesc.oSceneDesc.iRenderHeight;
  ImageDesc out;
  MarkOutputChange(&out);
  EXPECT_EQ(out.oOutputDesc.iOutputFlags & 0x101, c.expectedBit);
  EXPECT_EQ(g_renderValid, c.expectedValid);
  g_customSizeMode = 0;
}

// The third and fourth cases turn the camera alike, yet 0x1 is expected in custom mode and 0x100
// without it. The first case starts with no valid render and must end with g_renderValid at 1.
INSTANTIATE_TEST_SUITE_P(Cases, MarkOutput,
                         testing::Values(OutputCase{0, 0, false, 0x1, 1}, OutputCase{1, 0, false, 0x100, 1},
                                         OutputCase{1, 1, true, 0x1, 1}, OutputCase{1, 0, true, 0x100, 1},
                                         OutputCase{1, 1, false, 0x100, 1}));

TEST_F(RenderBookkeeping, TextModelRebuildPutsTheFlagsBack) {
  // The folder needs its closing backslash, because the file name is appended to it directly.
  std::strcpy(g_tempFolder, "/tmp/work\\");
  g_materialApplied = 1;
  g_materialAllowed = 1;
  g_modelKind = MODEL_STILL_TEXT;
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  // RENDER_NORMAL must be missing while the engine renders and back afterwards. In the same way
  // iMatTarget goes from 3 to 1 and returns to 3.
  scene.iRenderFlags = RENDER_NORMAL | RENDER_OUTPUT_PREVIEW;
  scene.iMatTarget = 3;
  std::strcpy(m_oImageDesc.oAnmDesc.szAnimPath, ".\\anim\\wave.scx");
  RebuildTextModel(1, 1);
  ASSERT_EQ(engine_double::Renders().size(), 1u);
  const engine_double::Render& seen = engine_double::Renders()[0];
  EXPECT_EQ(seen.textKind, 1);
  EXPECT_EQ(seen.flags, RENDER_OUTPUT_PREVIEW | RENDER_MATERIAL);
  EXPECT_EQ(seen.materialTarget, 1);
  EXPECT_STREQ(m_oImageDesc.oTextMesh.modelPath, "/tmp/work\\$$FontTemp$$.scx");
  EXPECT_EQ(m_oImageDesc.oTextMesh.kind, 0);
  EXPECT_EQ(scene.iRenderFlags, RENDER_NORMAL | RENDER_OUTPUT_PREVIEW);
  EXPECT_EQ(scene.iMatTarget, 3);
  EXPECT_STREQ(m_oImageDesc.oAnmDesc.szAnimPath, "");
  EXPECT_EQ(g_colourAnimation, 1);
  // Without an allowed material the rebuild never asks for one.
  g_materialAllowed = 0;
  RebuildTextModel(0, 0);
  // The list is not cleared between the two calls, so the second render is at index 1.
  EXPECT_EQ(engine_double::Renders()[1].flags & RENDER_MATERIAL, 0);
  EXPECT_EQ(g_colourAnimation, 0);
  g_materialApplied = 0;
  g_tempFolder[0] = '\0';
}

// The 200 characters and the 16 of "$$FontTemp$$.scx" would make a path of 216. Refusal shows as
// no recorded render.
TEST_F(RenderBookkeeping, ATempFolderTooLongForTheModelPathIsRefused) {
  std::memset(g_tempFolder, 'a', 200);
  g_tempFolder[200] = '\0';
  RebuildTextModel(0, 0);
  EXPECT_TRUE(engine_double::Renders().empty());
  g_tempFolder[0] = '\0';
}

struct SizeCase {
  int item;
  int side;  // the canvas side afterwards
  bool fitted;
};

class OutputSize : public RenderBookkeeping, public testing::WithParamInterface<SizeCase> {};

TEST_P(OutputSize, ItemsSetSquaresAndLargeOnesAreFitted) {
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  scene.fCamPanX = 8;
  scene.iWidth = scene.iHeight = scene.iRenderWidth = scene.iRenderHeight = 128;
  SetOutputSize(GetParam().item);
  EXPECT_EQ(scene.iWidth, GetParam().side);
  EXPECT_EQ(g_customSizeMode, GetParam().fitted ? 1 : 0);
  // The pan scales with the canvas: from 128 to 256 it goes from 8 to 16, from 128 to 16 it drops
  // to 1.
  EXPECT_FLOAT_EQ(scene.fCamPanX, 8.0f * GetParam().side / 128);
  if (GetParam().fitted) {
    // A fitted item keeps its full side of 512 here while the scene itself is held at 256.
    EXPECT_EQ(g_customCanvas, 512);
  }
  g_customSizeMode = 0;
}

INSTANTIATE_TEST_SUITE_P(Items, OutputSize,
                         testing::Values(SizeCase{0, 16, false}, SizeCase{4, 256, false}, SizeCase{5, 256, true},
                                         SizeCase{6, 128, false}));

}  // namespace
