// The series check before a frame series is written, and the web page's image copies: what
// is listed, what is refused, and that a declined question leaves every file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "frame_engine.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "scene/export_choices.h"
#include "scene/save_output.h"
#include "scene/frame_cache.h"
#include "scene/output.h"
#include "scene/playback.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "testsupport/headless_session.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRange0To9 = 0 | 9 << 16;

// The answer to the next question of template 111.
void Answer(int button) {
  PlatformDialogAnswer answer = {PLATFORM_DIALOG_TEMPLATE, "Replace files", button, nullptr, 0};
  PlatformPushDialogAnswerEx(&answer);
}

struct NameCase {
  const char* file;
  int range;
  int listed;
};

class FrameFileNames : public testing::TestWithParam<NameCase> {};

TEST_P(FrameFileNames, ThreeDigitsOrANumberFrom1000InRange) {
  EXPECT_EQ(IsFrameFileInRange(GetParam().file, "anim", GetParam().range), GetParam().listed) << GetParam().file;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameFileNames,
    testing::Values(NameCase{"anim001.gif", kRange0To9, 1}, NameCase{"anim010.gif", kRange0To9, 1},
                    NameCase{"anim011.gif", kRange0To9, 0}, NameCase{"anim000.gif", kRange0To9, 0},
                    NameCase{"anim1.gif", kRange0To9, 0}, NameCase{"anim0001.gif", kRange0To9, 0},
                    NameCase{"animA01.gif", kRange0To9, 0}, NameCase{"anim01.gif", kRange0To9, 0},
                    NameCase{"anim001", kRange0To9, 0}, NameCase{"ANIM005.GIF", kRange0To9, 1},
                    NameCase{"anim1000.bmp", 998 | 1000 << 16, 1}, NameCase{"anim1001.bmp", 998 | 1000 << 16, 1},
                    NameCase{"anim1002.bmp", 998 | 1000 << 16, 0}, NameCase{"anim0999.bmp", 998 | 1000 << 16, 0},
                    NameCase{"anim999.bmp", 998 | 1000 << 16, 1}, NameCase{"anim005.v2.gif", kRange0To9, 0}));

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class SeriesCheck : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseHeadlessSession();
    g_resLibrary.Load((std::string(LUMORA_APP_DIR) + "/Q7LStudioRes.so").c_str());
    PlatformClearDialogAnswers();
    g_pMainFrame = nullptr;
    for (int k = 1; k <= 12; ++k) {
      char name[32];
      std::snprintf(name, sizeof name, k == 3 ? "ANIM%03d.GIF" : "anim%03d.gif", k);
      Write(dir.path() / name, "frame " + std::to_string(k));
    }
    for (const char* other : {"anim1.gif", "anim0001.gif", "animA01.gif", "anim005.bmp", "other002.gif"})
      Write(dir.path() / other, other);
  }
  // A checksum of every file in the folder.
  std::map<std::string, size_t> Sums() const {
    std::map<std::string, size_t> sums;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      sums[entry.path().filename().string()] = std::hash<std::string>()(Read(entry.path()));
    return sums;
  }
  std::string Path(const char* name) const { return dir.str() + "\\" + name; }
  bool ReadOnly(const char* name) const {
    return (GetFileAttributes(Path(name).c_str()) & FILE_ATTRIBUTE_READONLY) != 0;
  }

  testsupport::TempDir dir;
};

TEST_F(SeriesCheck, ListsTheNumberedFilesInRangeInAnyLetterCase) {
  FileList list;
  CollectFrameFiles(dir.str().c_str(), "anim", "gif", list, kRange0To9);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0], dir.str());
  std::vector<std::string> names(list.begin() + 1, list.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ANIM003.GIF", "anim001.gif", "anim002.gif", "anim004.gif", "anim005.gif",
                                             "anim006.gif", "anim007.gif", "anim008.gif", "anim009.gif",
                                             "anim010.gif"}));
}

TEST_F(SeriesCheck, PathsThatCannotBeSplitAreRefusedWithoutAQuestion) {
  Answer(IDOK);
  for (std::string path : {dir.str() + "\\anim", dir.str() + "\\anim.", std::string("anim.gif"), dir.str() + "\\.gif",
                           dir.str() + ".v2\\anim"})
    EXPECT_EQ(ConfirmOverwriteFrames(nullptr, path.c_str(), kRange0To9), 0) << path;
  EXPECT_EQ(PlatformPendingDialogAnswerCount(), 1u);
}

TEST_F(SeriesCheck, NothingToReplaceGoesOnWithoutAQuestion) {
  Answer(IDCANCEL);
  EXPECT_EQ(ConfirmOverwriteFrames(nullptr, Path("fresh.gif").c_str(), kRange0To9), 1);
  EXPECT_EQ(ConfirmOverwriteFrames(nullptr, Path("anim.gif").c_str(), 20 | 30 << 16), 1);
  EXPECT_EQ(PlatformPendingDialogAnswerCount(), 1u);
}

TEST_F(SeriesCheck, CancelLeavesTheFilesAndTheirAttributes) {
  SetFileAttributes(Path("anim004.gif").c_str(), FILE_ATTRIBUTE_READONLY);
  auto before = Sums();
  Answer(IDCANCEL);
  EXPECT_EQ(ConfirmOverwriteFrames(nullptr, Path("anim.gif").c_str(), kRange0To9), 0);
  EXPECT_EQ(PlatformPendingDialogAnswerCount(), 0u);
  EXPECT_EQ(Sums(), before);
  EXPECT_TRUE(ReadOnly("anim004.gif"));
  SetFileAttributes(Path("anim004.gif").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(SeriesCheck, AgreeingMakesTheListedFilesWritable) {
  SetFileAttributes(Path("anim004.gif").c_str(), FILE_ATTRIBUTE_READONLY);
  SetFileAttributes(Path("anim011.gif").c_str(), FILE_ATTRIBUTE_READONLY);
  Answer(IDOK);
  EXPECT_EQ(ConfirmOverwriteFrames(nullptr, Path("anim.gif").c_str(), kRange0To9), 1);
  EXPECT_FALSE(ReadOnly("anim004.gif"));
  EXPECT_TRUE(ReadOnly("anim011.gif"));  // not in range
  SetFileAttributes(Path("anim011.gif").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(SeriesCheck, ADeclinedSeriesRendersNothing) {
  ResetImageDesc(1);
  m_oImageDesc.oSceneDesc.iWidth = m_oImageDesc.oSceneDesc.iHeight = 64;
  m_oImageDesc.oAnmDesc.iFrameCount = 12;
  m_oImageDesc.oOutputDesc.iFrameRange = kRange0To9;
  g_playerFrameCount = 36;
  g_exportFrameChoice = FRAMES_ALL;
  frame_engine::Renders().clear();
  auto before = Sums();
  Answer(IDCANCEL);
  EXPECT_EQ(SaveFrames(Path("anim.gif").c_str(), 0), 1);
  EXPECT_TRUE(frame_engine::Renders().empty());
  EXPECT_EQ(Sums(), before);
  FreeFrameCache();
}

// The web page's pictures are copied beside the page; one of other content under the same
// name is replaced only when the user agrees.
class WebPageCopies : public SeriesCheck {
 protected:
  void SetUp() override {
    SeriesCheck::SetUp();
    fs::create_directories(app.path() / "System" / "WebTemp");
    Write(app.path() / "System" / "WebTemp" / "script.htm", "<html>page</html>");
    Write(app.path() / "pic1.gif", "new picture 1");
    Write(app.path() / "pic2.gif", "picture 2");
    std::snprintf(g_appFolder, sizeof g_appFolder, "%s", app.str().c_str());
    ResetImageDesc(1);
    _WEBPAGEDESC& page = m_oImageDesc.oWebPage;
    page.iImageCount = 2;
    page.pszImageName[0].set(names[0], sizeof names[0]);
    page.pszImageName[1].set(names[1], sizeof names[1]);
    GetCurrentDirectory(sizeof saved, saved);
  }
  void TearDown() override {
    m_oImageDesc.oWebPage.pszImageName[0].reset();
    m_oImageDesc.oWebPage.pszImageName[1].reset();
    SetCurrentDirectory(saved);
  }
  int Save() {
    SetCurrentDirectory(dir.str().c_str());  // where the save dialog left it
    return SaveWebPage(Path("page.htm").c_str(), 0);
  }

  testsupport::TempDir app;
  char names[2][16] = {".\\pic1.gif", "pic2.gif"};
  char saved[4096] = {};
};

TEST_F(WebPageCopies, ADeclinedReplacementWritesNothing) {
  Write(dir.path() / "pic1.gif", "old picture 1");
  auto before = Sums();
  Answer(IDCANCEL);
  EXPECT_EQ(Save(), 1);
  EXPECT_EQ(PlatformPendingDialogAnswerCount(), 0u);
  EXPECT_EQ(Sums(), before);
}

TEST_F(WebPageCopies, AnAgreedReplacementCopiesEverything) {
  Write(dir.path() / "pic1.gif", "old picture 1");
  Answer(IDOK);
  EXPECT_EQ(Save(), 1);
  EXPECT_EQ(Read(dir.path() / "pic1.gif"), "new picture 1");
  EXPECT_EQ(Read(dir.path() / "pic2.gif"), "picture 2");
  EXPECT_EQ(Read(dir.path() / "page.htm"), "<html>page</html>");
}

TEST_F(WebPageCopies, TheSamePictureAgainIsNoQuestion) {
  Write(dir.path() / "pic1.gif", "new picture 1");
  Answer(IDCANCEL);
  EXPECT_EQ(Save(), 1);
  EXPECT_EQ(PlatformPendingDialogAnswerCount(), 1u);
  EXPECT_EQ(Read(dir.path() / "page.htm"), "<html>page</html>");
  PlatformClearDialogAnswers();
}

}  // namespace
