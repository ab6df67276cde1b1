// Undo and Redo over more states than the history holds, the refusals, what a step restores
// and what it leaves.
#include <gtest/gtest.h>

#include <cstring>

#include "files_fixture.h"
#include "scene/page_setters.h"
#include "scene/render_preview.h"
#include "scene/studio_state.h"
#include "scene/undo_history.h"
#include "shell/main_frame.h"
#include "shell/text_ids.h"
#include "support/debug_capture.h"

namespace {

class Undo : public FilesFixture {
 protected:
  // Records a state told apart by its X position.
  void Record(float x) {
    m_oImageDesc.oAnmDesc.fPosition[0] = x;
    RecordUndoState(&m_oImageDesc);
  }
  float Shown() const { return m_oImageDesc.oAnmDesc.fPosition[0]; }
};

TEST_F(Undo, RefusalsWithNothingToStepTo) {
  EXPECT_EQ(UndoButton(), 0);
  EXPECT_EQ(RedoButton(), 0);
  Record(1);
  EXPECT_EQ(UndoButton(), 0);  // a single state
  EXPECT_EQ(Boxes(), (std::vector<std::string>{Text(resources::IDS_NOTHING_TO_UNDO),
                                               Text(resources::IDS_NOTHING_TO_REDO),
                                               Text(resources::IDS_NOTHING_TO_UNDO)}));
}

TEST_F(Undo, TwelveRecordingsKeepTheLastTenInOrder) {
  for (int k = 1; k <= 12; ++k) Record(static_cast<float>(k));
  EXPECT_EQ(frame->undoIndex, 9);
  for (int k = 11; k >= 3; --k) {
    ASSERT_EQ(UndoButton(), 1) << k;
    EXPECT_EQ(Shown(), static_cast<float>(k));
    EXPECT_EQ(frame->undoBack, -frame->undoSinceMark);
  }
  EXPECT_EQ(frame->undoIndex, 0);
  EXPECT_EQ(UndoButton(), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{Text(resources::IDS_NOTHING_TO_UNDO)});
  for (int k = 4; k <= 12; ++k) {
    ASSERT_EQ(RedoButton(), 1) << k;
    EXPECT_EQ(Shown(), static_cast<float>(k));
  }
  EXPECT_EQ(RedoButton(), 0);
  EXPECT_EQ(frame->undoIndex, 9);
  EXPECT_EQ(Boxes(), std::vector<std::string>{Text(resources::IDS_NOTHING_TO_REDO)});
}

TEST_F(Undo, ANewRecordingDropsWhatCouldBeRedone) {
  for (int k = 1; k <= 12; ++k) Record(static_cast<float>(k));
  ASSERT_EQ(UndoButton(), 1);
  ASSERT_EQ(UndoButton(), 1);
  Record(99);  // stored after the shown state: counters back to 0
  EXPECT_EQ(frame->undoIndex, 8);
  EXPECT_EQ(frame->undoSinceMark, 0);
  EXPECT_EQ(RedoButton(), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{Text(resources::IDS_NOTHING_TO_REDO)});
  ASSERT_EQ(UndoButton(), 1);
  EXPECT_EQ(Shown(), 10.0f);  // the slot before the new state, never an abandoned one
  ASSERT_EQ(RedoButton(), 1);
  EXPECT_EQ(Shown(), 99.0f);
}

TEST_F(Undo, AStepRestoresTheEditedPartsOnly) {
  ImageDesc& d = m_oImageDesc;
  d.oSceneDesc.fMatColor[0] = 0.25f;
  d.fGlowStrength = 0.5f;
  d.oImageProcDesc.oColumn1.fHue = 10;
  Record(1);
  d.oSceneDesc.fMatColor[0] = 0.75f;
  d.fGlowStrength = 0.9f;
  d.oImageProcDesc.oColumn1.fHue = 20;
  std::strcpy(d.oComposerDesc.szOutPath, "clips.gif");
  d.oWebPage.iEffectKind = WEB_FADE;
  const uint32_t buffer = d.oSceneDesc.pOutBuffer.handle;
  Record(2);
  d.oSceneDesc.pOutBuffer.handle = buffer;
  ASSERT_EQ(UndoButton(), 1);
  EXPECT_EQ(d.oSceneDesc.fMatColor[0], 0.25f);
  EXPECT_EQ(d.oMaterial.fColor[0], 0.25f);  // without an applied material the part copy is the scene's
  EXPECT_EQ(d.fGlowStrength, 0.5f);
  EXPECT_EQ(d.oImageProcDesc.oColumn1.fHue, 10.0f);
  EXPECT_STREQ(d.oComposerDesc.szOutPath, "clips.gif");
  EXPECT_EQ(d.oWebPage.iEffectKind, WEB_FADE);
  EXPECT_EQ(d.oSceneDesc.pOutBuffer.handle, buffer);  // the live buffers stay
}

TEST_F(Undo, ACustomSizeStateComesBackWithTheRealCanvas) {
  SetCustomSize(640, 480, 0.4f);
  Record(1);
  g_customSizeMode = 0;
  Record(2);
  ASSERT_EQ(UndoButton(), 1);
  // The real size came back and was fitted into the preview again.
  EXPECT_EQ(g_customSizeMode, 1);
  EXPECT_EQ(g_customWidth, 640);
  EXPECT_EQ(g_customHeight, 480);
  g_customSizeMode = 0;
}

TEST_F(Undo, TextModelsAndMaterialsAreMarkedForTheirRebuild) {
  g_modelKind = MODEL_TEXT_ANIMATION;
  g_materialApplied = g_materialAllowed = 1;
  m_oImageDesc.oTextMesh.kind = 2;
  Record(1);
  g_modelKind = MODEL_OBJECT;
  g_materialApplied = 0;
  Record(2);
  DebugCapture debug;
  ASSERT_EQ(UndoButton(), 1);
  EXPECT_EQ(m_oImageDesc.oTextMesh.kind, 1);
  // The page sync applies the recorded material and takes the flag back out.
  EXPECT_EQ(g_materialApplied, 1);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iRenderFlags & RENDER_MATERIAL, 0);
}

TEST_F(Undo, TheLimitOfTenStepsBack) {
  for (int k = 1; k <= 10; ++k) Record(static_cast<float>(k));
  frame->undoSinceMark = 10;
  EXPECT_EQ(UndoButton(), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{Text(resources::IDS_UNDO_LIMIT)});
}

}  // namespace
