// The object and text commands, New project and Save As for projects.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "files_engine.h"
#include "files_fixture.h"
#include "gallery/gallery.h"
#include "gallery/user_library.h"
#include "recording_setters.h"
#include "scene/open_file.h"
#include "scene/page_state.h"
#include "scene/save_output.h"
#include "scene/studio_state.h"
#include "shell/command_families.h"
#include "shell/main_frame.h"
#include "shell/settings.h"
#include "shell/text_ids.h"
#include "support/debug_capture.h"

namespace fs = std::filesystem;

namespace {

class Commands : public FilesFixture {
 protected:
  RecordingPages pages;
};

TEST_F(Commands, StyleBitsOnlyValueOneSets) {
  g_keptTextStyle = 0;
  ObjectTextCommand(frame.get(), 0x1000041b, 1);
  ObjectTextCommand(frame.get(), 0x1000041c, 1);
  EXPECT_EQ(g_keptTextStyle, TEXT_STYLE_BOLD | TEXT_STYLE_ITALIC);
  ObjectTextCommand(frame.get(), 0x1000041b, 2);
  EXPECT_EQ(g_keptTextStyle, TEXT_STYLE_ITALIC);
  EXPECT_EQ(m_oImageDesc.oTextMesh.styleFlags, TEXT_STYLE_ITALIC);
}

TEST_F(Commands, ShapeValuesReapplyOnlyWhenTheyChange) {
  g_modelKind = MODEL_TEXT_ANIMATION;
  TextMeshRequest& t = m_oImageDesc.oTextMesh;
  t.bevelWidth = 0.05f;
  t.smoothness = 3;
  t.depth = 0.5f;
  files_engine::Renders().clear();
  ObjectTextCommand(frame.get(), 0x10000423, 1);  // 1.01 truncates to 1: unchanged
  ObjectTextCommand(frame.get(), 0x10000424, 3);
  ObjectTextCommand(frame.get(), 0x10000425, 5);
  EXPECT_TRUE(files_engine::Renders().empty());
  ObjectTextCommand(frame.get(), 0x10000423, 4);
  EXPECT_FLOAT_EQ(t.bevelWidth, 0.2f);
  const size_t perApply = files_engine::Renders().size();
  EXPECT_GT(perApply, 0u);
  ObjectTextCommand(frame.get(), 0x10000422, 150);
  EXPECT_FLOAT_EQ(t.scaleX, 1.5f);
  EXPECT_FLOAT_EQ(t.scaleZ, 1.5f);
  EXPECT_FLOAT_EQ(g_keptTextScale[2], 1.5f);
  EXPECT_EQ(files_engine::Renders().size(), 2 * perApply);
}

TEST_F(Commands, ApplyingATextItemFromAnEmptyGroupShowsItsMessage) {
  CGallery empty;
  g_pGalleries[3] = &empty;
  frame->selectedEntry[3] = 0;
  ObjectTextCommand(frame.get(), 0x1000041e, 0);
  g_pGalleries[3] = nullptr;
  EXPECT_EQ(Boxes(), std::vector<std::string>{Text(resources::IDS_TEXT_ITEM_UNREADABLE)});
}

// The text page's selection lives in its own slot, its group is the text browser's: a text
// thumbnail choice (which leaves the page's last group at 1) must not shift the group.
TEST_F(Commands, ApplyingTheTextOpensTheSelectedItemOfTheBrowsersGroup) {
  CGallery texts;
  int kind = 0;
  texts.AddGroup("Colour", "", kind);
  texts.AddEntry(1, "Still", "textanim\\still.scx", "", "");
  texts.AddEntry(1, "Fade", "textanim\\fade.scx", "", "");
  texts.AddGroup("Special", "", kind);
  texts.AddEntry(2, "Lamp", "textanim\\lamp.scx", "", "");
  g_pGalleries[3] = &texts;
  struct Case {
    int selected;
    const char* opened;
  } cases[] = {{2, "textanim\\fade.scx"}, {0, "textanim\\still.scx"}};
  for (const Case& c : cases) {
    frame->selectedEntry[kTextSelectionSlot] = c.selected;
    frame->selectedEntry[3] = 0;
    g_pageLastGroup[3] = 1;
    DebugCapture debug;
    ObjectTextCommand(frame.get(), 0x1000041e, 0);
    EXPECT_EQ(debug.LinesStarting("OpenFileByKind"),
              std::vector<std::string>{std::string("OpenFileByKind(3, \".\\\", \"") + c.opened + "\")"})
        << c.selected;
  }
  g_pGalleries[3] = nullptr;
}

TEST_F(Commands, ResettingTheShapeWithoutASceneOnlyResets) {
  m_oImageDesc.oTextMesh.scaleX = 3.0f;
  frame->sceneLoaded = 0;
  DebugCapture debug;
  ObjectTextCommand(frame.get(), 0x1000041f, 0);
  EXPECT_EQ(m_oImageDesc.oTextMesh.scaleX, 1.0f);
  EXPECT_TRUE(debug.LinesStarting("OpenFileByKind").empty());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Commands, NewProjectStartsOver) {
  frame->undoIndex = 4;
  frame->undoSinceMark = 2;
  g_pageLastGroup[3] = 2;
  m_oImageDesc.oAnmDesc.fPosition[0] = 9;
  g_materialApplied = 1;
  NewProject();
  EXPECT_EQ(frame->undoIndex, -1);
  EXPECT_EQ(frame->undoSinceMark, 0);
  EXPECT_EQ(g_pageLastGroup[3], -1);
  EXPECT_EQ(g_pageResync[5], 1);
  EXPECT_EQ(g_materialApplied, 0);
  EXPECT_EQ(g_materialAllowed, 1);
  EXPECT_EQ(m_oImageDesc.oAnmDesc.fPosition[0], 0);
  // The engine's scene is cleared by one render without the normal bit.
  EXPECT_EQ(files_engine::Renders().back() & (RENDER_NORMAL | RENDER_MATERIAL | RENDER_CLEAR),
            RENDER_MATERIAL | RENDER_CLEAR);
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iRenderFlags & (RENDER_MATERIAL | RENDER_CLEAR), 0);
  std::vector<std::string> text;
  for (const std::string& line : pages.Take())
    if (line.rfind("text.Reset", 0) == 0) text.push_back(line);
  EXPECT_EQ(text.size(), 1u);
}

TEST_F(Commands, SaveAsWritesProjectsByFilterIndex) {
  Write(".\\scenes\\star.scx", "LSCX star");
  std::strcpy(m_oImageDesc.oSceneDesc.szModelPath, ".\\scenes\\star.scx");
  const std::string target = (folder / "saved").string();
  PlatformDialogAnswer answer{PLATFORM_DIALOG_SAVEFILE, nullptr, IDOK, target.c_str(), 1};
  PlatformPushDialogAnswerEx(&answer);
  EXPECT_EQ(SaveOutputAs(SAVE_PROJECT, nullptr, "", kProjectFilter, "Save"), 1);
  EXPECT_EQ(fs::file_size(folder / "saved.vpj"), 17356u);
  EXPECT_EQ(g_projectFileType, 1);
  // Cancelled: nothing written, result 0.
  EXPECT_EQ(SaveOutputAs(SAVE_PROJECT, nullptr, "", kProjectFilter, "Save"), 0);
  // Index 2 packs; without the tool the pack says so and writes nothing.
  PlatformDialogAnswer packed{PLATFORM_DIALOG_SAVEFILE, nullptr, IDOK, target.c_str(), 2};
  PlatformPushDialogAnswerEx(&packed);
  Boxes();
  EXPECT_EQ(SaveOutputAs(SAVE_PROJECT, nullptr, "", kProjectFilter, "Save"), 1);
  EXPECT_EQ(g_projectFileType, 2);
  EXPECT_EQ(Boxes(), std::vector<std::string>{Text(resources::IDS_ARCHIVER_MISSING)});
  EXPECT_FALSE(fs::exists(folder / "saved.vpp"));
}

}  // namespace
