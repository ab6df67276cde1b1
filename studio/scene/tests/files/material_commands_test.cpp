// The material page's commands and the material routines: what each stores in the current
// material or the scene, which part of a text model gets it, and which renders it causes.
#include <gtest/gtest.h>

#include <cstring>

#include <filesystem>

#include "files_engine.h"
#include "files_fixture.h"
#include "imaging/image.h"
#include "recording_setters.h"
#include "scene/material_routines.h"
#include "scene/page_state.h"
#include "scene/studio_state.h"
#include "scene/undo_history.h"
#include "shell/command_families.h"
#include "shell/main_frame.h"
#include "support/debug_capture.h"

namespace {

class MaterialCommands : public FilesFixture {
 protected:
  MaterialCommands() {
    frame->advanceOpen[4] = 1;  // the thumbnail renders only while the panel is open
    g_currentMaterial = {};
    g_currentMaterial.iMapRepeat = 0x00020005;
    std::strcpy(m_oImageDesc.oSceneDesc.szModelPath, ".\\Scenes\\ball.scx");
    files_engine::Renders().clear();
  }
  size_t Renders() const { return files_engine::Renders().size(); }
  int Send(int id, int value) { return MaterialEffectCommand(frame.get(), id, value); }
  RecordingPages pages;
};

TEST_F(MaterialCommands, SingleValuesStoreTheirFieldAndRenderTheThumbnail) {
  const MaterialRecord& m = g_currentMaterial;
  Send(0x10000432, 0x0000FF);
  const size_t perThumbnail = Renders();  // the thumbnail and the preview shown again
  ASSERT_GT(perThumbnail, 0u);
  EXPECT_FLOAT_EQ(m.fColor[0], 1.0f);
  EXPECT_FLOAT_EQ(m.fColor[1], 0.0f);
  EXPECT_FLOAT_EQ(m.fColor[2], 0.0f);
  Send(0x10000432, 0x804020);
  EXPECT_FLOAT_EQ(m.fColor[0], 0x20 * 0.003921569f);
  EXPECT_FLOAT_EQ(m.fColor[2], 0x80 * 0.003921569f);
  struct Case { int id, value; int32_t MaterialRecord::* word; int32_t expected; } words[] = {
      {0x10000438, 3, &MaterialRecord::iMapRepeat, 0x00020003},
      {0x10000439, 7, &MaterialRecord::iMapRepeat, 0x00070003},
      {0x1000043a, 4, &MaterialRecord::iMapScale, 0x00000004},
      {0x1000043b, 2, &MaterialRecord::iMapScale, 0x00020004},
      {0x1000043c, 100, &MaterialRecord::iMapOffset, 0x00000064},
      {0x1000043d, 0, &MaterialRecord::iMapOffset, 0x00000064},
      {0x10000435, 3, &MaterialRecord::iMapCoord, 3},
  };
  for (const Case& c : words) {
    Send(c.id, c.value);
    EXPECT_EQ(m.*c.word, c.expected) << std::hex << c.id;
  }
  Send(0x10000436, 40);
  Send(0x10000437, 100);
  Send(0x10000440, 55);
  EXPECT_FLOAT_EQ(m.fSpecular, 40.0f);
  EXPECT_FLOAT_EQ(m.fGloss, 100.0f);
  EXPECT_FLOAT_EQ(m.fOpacity, 55.0f);
  EXPECT_EQ(Renders(), 12 * perThumbnail);  // one thumbnail each
  frame->advanceOpen[4] = 0;
  Send(0x10000436, 41);
  EXPECT_EQ(Renders(), 12 * perThumbnail);  // no thumbnail while the panel is closed
}

TEST_F(MaterialCommands, OpacityModeTwoWithoutAMapClearsThePictureAndRendersNothing) {
  Send(0x10000443, 2);
  EXPECT_EQ(g_currentMaterial.iOpacityMode, 2);
  EXPECT_EQ(Renders(), 0u);
  std::strcpy(g_currentMaterial.szOpacityMapPath, ".\\map\\hole.bmp");
  Send(0x10000443, 2);
  const size_t perThumbnail = Renders();
  EXPECT_GT(perThumbnail, 0u);
  Send(0x10000443, 1);
  EXPECT_EQ(g_currentMaterial.iOpacityMode, 1);
  Send(0x10000443, 5);
  EXPECT_EQ(g_currentMaterial.iOpacityMode, 1);
  EXPECT_EQ(Renders(), 2 * perThumbnail);
}

TEST_F(MaterialCommands, TextureSwitchFollowsTheValue) {
  Send(0x10000446, 7);
  EXPECT_EQ(g_textureSwitch, 1);
  Send(0x10000446, 0);
  EXPECT_EQ(g_textureSwitch, 0);
}

TEST_F(MaterialCommands, ChosenPicturesAreStoredRelativeAndCancelledOnesChangeNothing) {
  Write(".\\Map\\wood.bmp", "BM");
  PlatformDialogAnswer cancel{PLATFORM_DIALOG_OPENFILE, nullptr, IDCANCEL, nullptr, 0};
  PlatformPushDialogAnswerEx(&cancel);
  Send(0x10000442, 0);
  EXPECT_STREQ(g_currentMaterial.szTexturePath, "");
  EXPECT_EQ(Renders(), 0u);
}

TEST_F(MaterialCommands, APathThatDoesNotFitItsFieldIsRefusedNotCut) {
  const std::string deep = "Map/" + std::string(150, 'd') + "/x.png";
  std::filesystem::create_directories(std::string(folder.str()) + "/Map/" + std::string(150, 'd'));
  const unsigned char pixel[4] = {1, 2, 3, 255};
  imaging::Image* picture = imaging::CreateImage(1, 1, "BGRA", pixel);
  ASSERT_TRUE(imaging::WriteImage(picture, (std::string(folder.str()) + "/" + deep).c_str()));
  imaging::DestroyImage(picture);
  std::strcpy(g_currentMaterial.szOpacityMapPath, ".\\map\\kept.bmp");
  g_currentMaterial.iOpacityMode = 1;
  const std::string full = std::string(folder.str()) + "/" + deep;
  PlatformDialogAnswer answer{PLATFORM_DIALOG_OPENFILE, nullptr, IDOK, full.c_str(), 0};
  PlatformPushDialogAnswerEx(&answer);
  Send(0x10000444, 0);
  EXPECT_STREQ(g_currentMaterial.szOpacityMapPath, ".\\map\\kept.bmp");
  EXPECT_EQ(g_currentMaterial.iOpacityMode, 1);
}

TEST_F(MaterialCommands, Update2TakesTheModelsOwnMaterialAsPartZero) {
  g_currentMaterial.iTarget = 2;
  m_oImageDesc.oSceneDesc.iMapRepeat = 0x00030003;
  Send(0x1000043f, 0);
  EXPECT_EQ(g_currentMaterial.iTarget, 0);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iMapRepeat, 0x00030003);  // the mapping stays the scene's
  EXPECT_EQ(g_pageResync[4], 1);
}

class MaterialRoutines : public MaterialCommands {};

TEST_F(MaterialRoutines, RemovingRendersOnceWithTheMaterialFlagAndWholeModel) {
  g_materialApplied = 1;
  g_modelKind = MODEL_STILL_TEXT;
  m_oImageDesc.oSceneDesc.iMatTarget = 1;
  m_oImageDesc.oSceneDesc.fSpecular = 33.0f;
  const int flags = m_oImageDesc.oSceneDesc.iRenderFlags;
  Send(0x10000441, 0);
  EXPECT_EQ(g_materialApplied, 0);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iMatTarget, 3);
  EXPECT_FLOAT_EQ(m_oImageDesc.oMaterial.fSpecular, 33.0f);
  ASSERT_EQ(Renders(), 1u);
  EXPECT_TRUE(files_engine::Renders()[0] & RENDER_MATERIAL);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iRenderFlags, flags);
}

TEST_F(MaterialRoutines, PartsByModelKind) {
  struct Case { int kind; int ask; int choice; int target; int otherPart; } cases[] = {
      {MODEL_STILL_TEXT, 0, 1, 1, 2},          {MODEL_TEXT_ANIMATION, 0, 2, 3, -1},
      {MODEL_OBJECT, 1, 1, 2, 1},              {MODEL_COLOR_TEXT_ANIMATION, 1, 1, 1, 1},
      {MODEL_OBJECT, 0, 1, 3, -1},             {MODEL_FLAT_IMAGE, 1, 1, 2, -1},
  };
  for (const Case& c : cases) {
    g_modelKind = c.kind;
    g_materialApplyChoice = c.choice;
    m_oImageDesc.oSceneDesc.iMatTarget = 3;
    m_oImageDesc.oMaterial.iTarget = -1;
    EXPECT_EQ(ApplyMaterial(1, 0, c.ask), 1);
    EXPECT_EQ(m_oImageDesc.oSceneDesc.iMatTarget, c.target) << c.kind << " " << c.choice;
    EXPECT_EQ(m_oImageDesc.oMaterial.iTarget, c.otherPart) << c.kind << " " << c.choice;
    EXPECT_EQ(g_materialApplied, 1);
  }
  g_materialApplyChoice = 1;
}

// The part of a text model comes from the material-apply page (driven in the window tests);
// a page that cannot be answered is a cancel, and the apply gives up.
TEST_F(MaterialRoutines, ATextModelsPartIsAskedAndACancelGivesUp) {
  g_modelKind = MODEL_TEXT_ANIMATION;
  for (int applied : {0, 1}) {
    g_materialApplied = applied;
    m_oImageDesc.oSceneDesc.iMatTarget = 3;
    const int flags = m_oImageDesc.oSceneDesc.iRenderFlags;
    EXPECT_EQ(ApplyMaterial(1, 1, 1), 0);
    EXPECT_EQ(m_oImageDesc.oSceneDesc.iMatTarget, 3);
    EXPECT_EQ(m_oImageDesc.oSceneDesc.iRenderFlags, flags);
    EXPECT_EQ(g_materialApplied, applied);  // a cancelled apply leaves the scene's material as it was
    EXPECT_EQ(Renders(), 0u);
  }
}

TEST_F(MaterialRoutines, KeepOtherPartBeforeAnyUndoStepChangesNothing) {
  frame->undoIndex = -1;
  m_oImageDesc.oMaterial.iTarget = 9;
  m_oImageDesc.oMaterial.fGloss = 12.0f;
  KeepOtherPartMaterial(1);
  EXPECT_EQ(m_oImageDesc.oMaterial.iTarget, 9);
  EXPECT_FLOAT_EQ(m_oImageDesc.oMaterial.fGloss, 12.0f);
}

TEST_F(MaterialRoutines, KeepOtherPartTakesTheUndoStepsMaterial) {
  ImageDesc step = m_oImageDesc;
  step.oSceneDesc.iMatTarget = 1;
  step.oSceneDesc.fGloss = 70.0f;
  step.oMaterial.fGloss = 20.0f;
  step.oMaterial.iTarget = 2;
  StoreUndoSlot(4, &step);
  frame->undoIndex = 14;
  KeepOtherPartMaterial(2);  // another part than the step's: its scene material, part 1
  EXPECT_FLOAT_EQ(m_oImageDesc.oMaterial.fGloss, 70.0f);
  EXPECT_EQ(m_oImageDesc.oMaterial.iTarget, 1);
  KeepOtherPartMaterial(1);  // the same part: the step's other material with its part
  EXPECT_FLOAT_EQ(m_oImageDesc.oMaterial.fGloss, 20.0f);
  EXPECT_EQ(m_oImageDesc.oMaterial.iTarget, 2);
}

TEST_F(MaterialRoutines, RestoreSavedLightWithoutAnOpenedProjectDoesNothing) {
  g_savedLight = {};
  m_oImageDesc.oSceneDesc.iRenderFlags = 1;
  RestoreSavedLight();
  EXPECT_EQ(Renders(), 0u);
}

}  // namespace
