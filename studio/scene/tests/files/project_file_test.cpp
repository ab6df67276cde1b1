// Project files: the exact layout, a byte-exact round trip through load mode, the fix-ups of
// the written copy, the checked replace and what "modified" means.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "files_engine.h"
#include "files_fixture.h"
#include "records/project_image.h"
#include "recording_setters.h"
#include "scene/open_file.h"
#include "scene/path_reference.h"
#include "scene/project_file.h"
#include "scene/render_preview.h"
#include "scene/studio_state.h"
#include "shell/text_ids.h"

namespace {

int32_t WordAt(const std::string& bytes, size_t offset) {
  int32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

std::string StringAt(const std::string& bytes, size_t offset) { return std::string(bytes.data() + offset); }

class ProjectFile : public FilesFixture {
 protected:
  ProjectFile() {
    Write(".\\scenes\\star.scx", "LSCX star");
    std::strcpy(m_oImageDesc.oSceneDesc.szModelPath, ".\\scenes\\star.scx");
    g_modelKind = MODEL_OBJECT;
    g_customSizeMode = 0;
  }
};

TEST_F(ProjectFile, TheFileHasItsFixedLayout) {
  ASSERT_EQ(WriteProjectFile(".\\Project\\Usr\\a.vpj", 0, 0, 0), 1);
  std::string bytes = Read(".\\Project\\Usr\\a.vpj");
  ASSERT_EQ(bytes.size(), 17356u);
  EXPECT_EQ(WordAt(bytes, 0), 17356);
  EXPECT_EQ(WordAt(bytes, 4), 0x20000);
  EXPECT_EQ(WordAt(bytes, 8), 3148);
  EXPECT_EQ(WordAt(bytes, 12), 0x20000);
  EXPECT_EQ(WordAt(bytes, 0xc54), 332);
  EXPECT_EQ(WordAt(bytes, 0xc58), 0x20000);
  EXPECT_EQ(StringAt(bytes, 0x784), ".\\scenes\\star.scx");
  // The output part stands 0x1050 earlier than in the record.
  std::strcpy(m_oImageDesc.oOutputDesc.szOutputPath, "out.gif");
  m_oImageDesc.fGlowStrength = 0.75f;
  ASSERT_EQ(WriteProjectFile(".\\Project\\Usr\\a.vpj", 0, 0, 0), 1);
  bytes = Read(".\\Project\\Usr\\a.vpj");
  EXPECT_EQ(StringAt(bytes, 0x3130 - 0x1050), "out.gif");
  float glow;
  std::memcpy(&glow, bytes.data() + 0x43c8, 4);
  EXPECT_EQ(glow, 0.75f);
  EXPECT_FALSE(std::filesystem::exists(folder / "Project/Usr/a.vpj.~tmp"));
}

TEST_F(ProjectFile, SaveLoadSaveGivesEqualBytes) {
  m_oImageDesc.oAnmDesc.fPosition[1] = 12.5f;
  std::strcpy(m_oImageDesc.oComposerDesc.szOutPath, "clips.gif");
  ASSERT_EQ(WriteProjectFile(".\\first.vpj", 0, 0, 0), 1);
  const std::string first = Read(".\\first.vpj");
  // Another scene in between: the load must bring every written byte back.
  ResetImageDesc(1);
  ASSERT_EQ(OpenFileByKind(OPEN_PROJECT, ".\\first.vpj", ""), 1) << testing::PrintToString(Boxes());
  EXPECT_EQ(m_oImageDesc.oAnmDesc.fPosition[1], 12.5f);
  ASSERT_EQ(WriteProjectFile(".\\second.vpj", 0, 0, 0), 1);
  EXPECT_EQ(Read(".\\second.vpj"), first);
}

TEST_F(ProjectFile, TheTextMeshTailIsNotWritten) {
  ASSERT_EQ(WriteProjectFile(".\\a.vpj", 0, 0, 0), 1);
  const std::string before = Read(".\\a.vpj");
  auto* record = reinterpret_cast<uint8_t*>(&m_oImageDesc);
  uint8_t saved[kProjectGapEnd - kProjectGapBegin];
  std::memcpy(saved, record + kProjectGapBegin, sizeof saved);
  std::memset(record + kProjectGapBegin + 16, 0x77, sizeof saved - 16);  // past the first header
  ASSERT_EQ(WriteProjectFile(".\\b.vpj", 0, 0, 0), 1);
  std::memcpy(record + kProjectGapBegin, saved, sizeof saved);
  EXPECT_EQ(Read(".\\b.vpj"), before);
}

TEST_F(ProjectFile, TextModelsAndSmallBackgroundsAreFixedInTheCopyOnly) {
  SceneDesc& s = m_oImageDesc.oSceneDesc;
  std::strcpy(s.szModelPath, ".\\somewhere\\textc_fade_in.scx");
  g_modelKind = MODEL_COLOR_TEXT_ANIMATION;
  m_oImageDesc.oTextMesh.kind = 2;
  std::strcpy(s.szBgImagePath, ".\\background\\sky.bmp");
  s.iBgPictureSize = 1;
  s.iRenderWidth = 200;
  s.iRenderHeight = 150;
  ASSERT_EQ(WriteProjectFile(".\\t.vpj", 0, 0, 0), 1);
  std::string bytes = Read(".\\t.vpj");
  EXPECT_EQ(StringAt(bytes, 0x784), ".\\textanim\\textc_fade_in.scx");
  EXPECT_EQ(WordAt(bytes, 0xda0 + 0xc), 3);
  EXPECT_EQ(WordAt(bytes, 0xadc), 0);
  EXPECT_EQ(m_oImageDesc.oTextMesh.kind, 2);
  EXPECT_EQ(s.iBgPictureSize, 1);
  EXPECT_STREQ(s.szModelPath, ".\\somewhere\\textc_fade_in.scx");
  s.iRenderWidth = 256;
  ASSERT_EQ(WriteProjectFile(".\\t.vpj", 0, 0, 0), 1);
  EXPECT_EQ(WordAt(Read(".\\t.vpj"), 0xadc), 1);
}

TEST_F(ProjectFile, AFrameBackgroundIsCopiedBesideTheProject) {
  Write(".\\System\\Frame2Bk\\starBk#0.bmp", "BMframe");
  std::strcpy(m_oImageDesc.oSceneDesc.szBgImagePath, ".\\System\\Frame2Bk\\starBk#0.bmp");
  ASSERT_EQ(WriteProjectFile(".\\f.vpj", 0, 0, 0), 1);
  EXPECT_EQ(StringAt(Read(".\\f.vpj"), 0xaf0), ".\\Project\\Usr\\starBk#0.bmp");
  EXPECT_EQ(Read(".\\Project\\Usr\\starBk#0.bmp"), "BMframe");
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szBgImagePath, ".\\System\\Frame2Bk\\starBk#0.bmp");
}

TEST_F(ProjectFile, LibraryModeNamesTheNumberedCopies) {
  std::strcpy(m_oImageDesc.oSceneDesc.szModelPath, ".\\scenes\\usr\\star#4.scx");
  std::strcpy(m_oImageDesc.oSceneDesc.szBgImagePath, ".\\background\\sky#2.jpg");
  ASSERT_EQ(WriteProjectFile(".\\l.vpj", 1, 7, 9), 1);
  const std::string bytes = Read(".\\l.vpj");
  EXPECT_EQ(StringAt(bytes, 0x784), ".\\scenes\\usr\\star#7.scx");
  EXPECT_EQ(StringAt(bytes, 0xaf0), ".\\project\\usr\\sky#9.jpg");
}

TEST_F(ProjectFile, AFailedWriteKeepsTheOldFileAndTheSavedState) {
  ASSERT_EQ(WriteProjectFile(".\\keep.vpj", 0, 0, 0), 1);
  const std::string old = Read(".\\keep.vpj");
  m_oImageDesc.oAnmDesc.fScale[0] = 3.0f;
  ASSERT_EQ(IsProjectModified(), 1);
  // The replace cannot happen: the temporary name is taken by a folder.
  std::filesystem::create_directories(folder / "keep.vpj.~tmp" / "x");
  EXPECT_EQ(WriteProjectFile(".\\keep.vpj", 0, 0, 0), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{Text(resources::IDS_PROJECT_NOT_CREATED)});
  EXPECT_EQ(Read(".\\keep.vpj"), old);
  EXPECT_EQ(IsProjectModified(), 1);
  // A rewritten path too long for its field is refused, not cut.
  std::filesystem::remove_all(folder / "keep.vpj.~tmp");
  std::string base(120, 'm');
  std::string model = ".\\" + base + ".scx";
  std::strcpy(m_oImageDesc.oSceneDesc.szModelPath, model.c_str());
  EXPECT_EQ(WriteProjectFile(".\\keep.vpj", 1, 12, 0), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{Text(resources::IDS_PROJECT_NOT_CREATED)});
  EXPECT_EQ(Read(".\\keep.vpj"), old);
}

TEST_F(ProjectFile, ModifiedFollowsWhatASaveWrites) {
  EXPECT_EQ(IsProjectModified(), 1);  // never saved
  ASSERT_EQ(WriteProjectFile(".\\m.vpj", 0, 0, 0), 1);
  EXPECT_EQ(IsProjectModified(), 0);
  // What the engine writes and the pointer slots do not count.
  m_oImageDesc.oSceneDesc.aiAxisPoints[3] = 77;
  m_oImageDesc.oAnmDesc.iEngineFrame = 5;
  m_oImageDesc.oOutputDesc.iOutputBytes = 1234;
  m_oImageDesc.oTextMesh.shadedSlots[0].boxMax[0] = 9.0f;
  EXPECT_EQ(IsProjectModified(), 0);
  // Any byte the file holds does.
  for (size_t offset : {size_t{0x784}, size_t{0xd7c}, size_t{0x3130}, size_t{0x4740}, size_t{0x5418}}) {
    auto* bytes = reinterpret_cast<uint8_t*>(&m_oImageDesc);
    bytes[offset] ^= 0x21;
    EXPECT_EQ(IsProjectModified(), 1) << std::hex << offset;
    bytes[offset] ^= 0x21;
  }
  EXPECT_EQ(IsProjectModified(), 0);
}

TEST_F(ProjectFile, CustomSizeIsWrittenAsTheRealCanvas) {
  SetCustomSize(640, 480, 0.4f);
  ASSERT_EQ(WriteProjectFile(".\\c.vpj", 0, 0, 0), 1);
  const std::string bytes = Read(".\\c.vpj");
  g_customSizeMode = 0;
  EXPECT_EQ(WordAt(bytes, 0x77c), 640);
  EXPECT_EQ(WordAt(bytes, 0x780), 640);
  EXPECT_EQ(WordAt(bytes, 0xc28), 640);
  EXPECT_EQ(WordAt(bytes, 0xc2c), 480);
  EXPECT_EQ(WordAt(bytes, 0xc24), 80);
}

// The style of a saved project comes back on open: its values as written, and its file
// references pointed at the studio's buffers again (the realistic style's bump picture, the
// metals' reflection map, the sketch style's texture set).
TEST_F(ProjectFile, StyleValuesSurviveSaveAndOpen) {
  struct Case {
    const char* what;
    EffectCode code;
    std::function<void(StyleRecord&)> set;
    std::function<void(const StyleRecord&, const std::vector<std::string>&)> check;
  } const cases[] = {
      {"realistic with bump", EFFECT_BUMP,
       [](StyleRecord&) { std::strcpy(m_oImageDesc.oSceneDesc.szBumpPath, ".\\map\\bump01.bmp"); },
       [](const StyleRecord& style, const std::vector<std::string>&) {
         EXPECT_STREQ(g_bumpMapPath, ".\\map\\bump01.bmp");
         EXPECT_EQ(g_bumpEnabled, 1);
         EXPECT_EQ(style.entries[6].value, PathReference(g_bumpMapPath));
       }},
      {"Gold with reflection", EFFECT_GOLD, [](StyleRecord& style) { style.entries[4].value = 1; },
       [](const StyleRecord& style, const std::vector<std::string>&) {
         EXPECT_STREQ(g_reflectionMapPath, ".\\system\\CHRMWARP.gif");
         EXPECT_EQ(style.entries[4].value, 1);
         EXPECT_EQ(style.entries[7].value, PathReference(g_reflectionMapPath));
       }},
      {"sketch set 3", EFFECT_SKETCH_TOON, [](StyleRecord& style) { reinterpret_cast<int32_t*>(&style)[124] = 3; },
       [](const StyleRecord&, const std::vector<std::string>& lines) {
         EXPECT_NE(std::find(lines.begin(), lines.end(), "effect.SketchSet(3)"), lines.end());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StyleRecord& style = m_oImageDesc.oSceneDesc.oStyle;
    style = StyleRecord{};
    style.effectCode = c.code;
    style.parameterCount = 8;
    for (int k = 0; k < 8; ++k) style.entries[k].value = 10 + k;
    c.set(style);
    const StyleRecord written = style;
    ASSERT_EQ(WriteProjectFile(".\\Project\\Usr\\style.vpj", 0, 0, 0), 1);
    ResetImageDesc(1);
    g_bumpMapPath[0] = g_reflectionMapPath[0] = '\0';
    g_bumpEnabled = 0;
    RecordingPages pages;
    ASSERT_EQ(OpenFileByKind(OPEN_PROJECT, ".\\Project\\Usr\\style.vpj", ""), 1) << testing::PrintToString(Boxes());
    const StyleRecord& opened = m_oImageDesc.oSceneDesc.oStyle;
    EXPECT_EQ(opened.effectCode, c.code);
    EXPECT_EQ(opened.parameterCount, 8);
    for (int k = 0; k < 8; ++k)
      if (!IsStyleFileReference(c.code, k)) EXPECT_EQ(opened.entries[k].value, written.entries[k].value) << k;
    c.check(opened, pages.lines);
  }
}

}  // namespace
