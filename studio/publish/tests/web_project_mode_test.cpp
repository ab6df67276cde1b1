#include "publish/web_project_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "publish/web_project_file.h"
#include "shell/shell_globals.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class WebProjectModeTest : public testing::Test {
 protected:
  void SetUp() override {
    char old[1024] = {};
    GetCurrentDirectory(sizeof old, old);
    old_ = old;
    oldApp_ = g_appFolder;
    fs::create_directories(dir_ / "WebProject");
    std::snprintf(g_appFolder, sizeof g_appFolder, "%s", dir_.str().c_str());
    SetCurrentDirectory(dir_.str().c_str());
  }
  void TearDown() override {
    g_webProject.SetMode(false);
    g_webProject.Clear();
    SetCurrentDirectory(old_.c_str());
    std::snprintf(g_appFolder, sizeof g_appFolder, "%s", oldApp_.c_str());
  }
  testsupport::TempDir dir_;
  std::string old_, oldApp_;
};

TEST_F(WebProjectModeTest, TheModeIsOffAndThenNothingIsBuilt) {
  EXPECT_FALSE(IsWebProjectMode());
  StartLibraryWebProject("logo", 3, -1, "x.gif");
  EXPECT_TRUE(WebProjectNameEmpty());
  EXPECT_EQ(g_webProject.ChunkCount(), 0);
}

TEST_F(WebProjectModeTest, ALibraryProjectIsWrittenReadAndDeleted) {
  g_webProject.SetMode(true);
  ASSERT_TRUE(IsWebProjectMode());
  dir_.write("Project/Usr/logo.gif", "picture");
  StartLibraryWebProject("logo", 3, -1, ".\\Project\\Usr\\logo.gif");
  EXPECT_FALSE(WebProjectNameEmpty());
  WriteWebProject();
  ASSERT_TRUE(fs::exists(dir_ / "WebProject/logo#3.vpa"));
  EXPECT_EQ(fs::file_size(dir_ / "WebProject/logo#3.vpa"), 950u);
  EXPECT_EQ(dir_.read("WebProject/logo#3.gif"), "picture") << "the gallery picture is copied beside it";

  char project[256] = {};
  ASSERT_TRUE(WebProjectTarget((dir_ / "WebProject/logo#3.vpa").string().c_str(), project, sizeof project));
  EXPECT_STREQ(project, "project\\usr\\logo#3.vpj");

  DeleteItemWebProject(".\\Project\\Usr\\logo#3.vpj");
  EXPECT_FALSE(fs::exists(dir_ / "WebProject/logo#3.vpa"));
  EXPECT_FALSE(fs::exists(dir_ / "WebProject/logo#3.gif"));
}

TEST_F(WebProjectModeTest, AReplacedItemIsNamedWithoutItsNumber) {
  g_webProject.SetMode(true);
  StartLibraryWebProject("logo", 3, 2, "");
  VpaGifChunk gif = {};
  CWebProjectFile::InitGifChunk(&gif);
  ASSERT_EQ(g_webProject.GetChunk(&gif), 1);
  EXPECT_STREQ(gif.picturePath, "WebProject\\logo.gif");
  EXPECT_STREQ(gif.projectPath, "project\\usr\\logo#3.vpj");
  EXPECT_EQ(std::string(g_webProject.Name()), dir_.str() + "\\WebProject\\logo.vpa");
}

TEST_F(WebProjectModeTest, AVpaOpensNothingWhileTheModeIsOff) {
  g_webProject.SetMode(true);
  StartLibraryWebProject("a", 1, -1, "");
  WriteWebProject();
  g_webProject.SetMode(false);
  char project[256] = "unchanged";
  EXPECT_FALSE(WebProjectTarget((dir_ / "WebProject/a#1.vpa").string().c_str(), project, sizeof project));
  EXPECT_STREQ(project, "unchanged");
  DeleteItemWebProject("a#1.vpj");
  EXPECT_TRUE(fs::exists(dir_ / "WebProject/a#1.vpa"));
}

}  // namespace
