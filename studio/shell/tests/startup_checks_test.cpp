// The required files, the screen rule, the work folder and the user folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "shell/shell_globals.h"
#include "shell/startup_checks.h"
#include "testsupport/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Turns a list entry such as "System\light.scx" into "System/light.scx", since a backslash is an
// ordinary filename character on the host and would not make a subfolder.
std::string HostName(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

// Fills `dir` with a one-byte file per required name. `skip` is compared before the slashes are
// turned, so it must be spelled exactly as in kRequiredFiles; null leaves nothing out.
void WriteAll(const testsupport::TempDir& dir, const char* skip, bool upper) {
  for (const char* name : kRequiredFiles) {
    if (skip && !std::strcmp(name, skip)) continue;
    std::string host = HostName(name);
    // Folder parts are raised too, giving "SYSTEM/LIGHT.SCX", so the check has to ignore case
    // along the whole relative path.
    if (upper)
      for (char& c : host) c = static_cast<char>(toupper(c));
    dir.write(host, "x");
  }
}

struct FilesCase {
  const char* missing;
  int expected;
};

class CheckSystemFilesTest : public testing::TestWithParam<FilesCase> {};

TEST_P(CheckSystemFilesTest, ReportsTheFirstMissingFile) {
  testsupport::TempDir dir;
  WriteAll(dir, GetParam().missing, false);
  EXPECT_EQ(CheckSystemFiles(dir.str().c_str()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Folders, CheckSystemFilesTest,
                         testing::Values(FilesCase{nullptr, 0}, FilesCase{"Lustre_par.ini", 19},
                                         FilesCase{"System\\project.cfg", 1}, FilesCase{"System\\light.scx", 21},
                                         FilesCase{"map\\bump01.bmp", 20}));

TEST(CheckSystemFiles, OtherCaseSatisfiesTheList) {
  testsupport::TempDir dir;
  WriteAll(dir, nullptr, true);
  EXPECT_EQ(CheckSystemFiles(dir.str().c_str()), 0);
}

// With nothing present the result equals that for a missing System\project.cfg alone, which pins
// that the check stops at the first gap instead of counting gaps.
TEST(CheckSystemFiles, AnEmptyFolderMissesTheFirst) {
  testsupport::TempDir dir;
  EXPECT_EQ(CheckSystemFiles(dir.str().c_str()), 1);
}

struct ScreenCase {
  int width, height, bits;
  int passes;
};

class ScreenRule : public testing::TestWithParam<ScreenCase> {};

// One side is enough: 800x480 passes by its width and 640x600 by its height, while 799x599 misses
// both by one pixel. Depth is a separate condition, so 1280x1024 still fails at 15 bits.
TEST_P(ScreenRule, NeedsSixteenBitsAndNotBothSidesSmall) {
  const ScreenCase& c = GetParam();
  EXPECT_EQ(ScreenPasses(c.width, c.height, c.bits), c.passes) << c.width << "x" << c.height << "x" << c.bits;
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenRule,
                         testing::Values(ScreenCase{640, 480, 32, 0}, ScreenCase{1024, 768, 8, 0},
                                         ScreenCase{800, 480, 16, 1}, ScreenCase{640, 600, 32, 1},
                                         ScreenCase{799, 599, 32, 0}, ScreenCase{1280, 1024, 15, 0}));

// The work folder lives below TMPDIR, which each test points at a scratch folder.
class TempFolder : public testing::Test {
 protected:
  TempFolder() : tmp("TMPDIR", dir.str()) {}
  // Runs before the members are destroyed, so the scratch folder still exists here. Tests that
  // already deleted the work folder reach this as a second call. Clearing the text keeps one
  // test's product name out of the next.
  ~TempFolder() override {
    DeleteTempFolder();
    g_productText[0] = '\0';
  }
  // Drops one trailing backslash, which fs::path would otherwise take as part of the last name on
  // the host.
  std::string WorkFolder() const {
    std::string path = g_tempFolder;
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
  }
  // Declared before `tmp` because its path is needed to construct that member, and so that it
  // outlives it.
  testsupport::TempDir dir;
  testsupport::ScopedEnv tmp;
};

TEST_F(TempFolder, IsAPrivateFolderNamedByTheProductText) {
  std::strcpy(g_productText, "Lumora Studio");
  CreateTempFolder();
  EXPECT_EQ(fs::path(WorkFolder()), dir.path() / "Lumora Studio");
  struct stat info;
  // lstat does not follow links, so a link to a directory would fail the S_ISDIR check below.
  ASSERT_EQ(lstat(WorkFolder().c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // Masks the group and other bits: mode 0700 gives 0, whereas 0750 would give 050.
  EXPECT_EQ(info.st_mode & 077, 0u);
  dir.write("Lumora Studio/sub/$$FontTemp$$.scx", "x");
  DeleteTempFolder();
  EXPECT_FALSE(fs::exists(dir.path() / "Lumora Studio"));
}

// An empty name joined to TMPDIR is TMPDIR itself, and deleting that would take other.txt along.
TEST_F(TempFolder, AnEmptyProductTextNeverEmptiesTheSystemFolder) {
  dir.write("other.txt", "kept");
  g_productText[0] = '\0';
  CreateTempFolder();
  EXPECT_NE(fs::path(WorkFolder()), dir.path());
  DeleteTempFolder();
  EXPECT_EQ(dir.read("other.txt"), "kept");
}

TEST_F(TempFolder, APathTextIsNotAFolderName) {
  dir.write("other.txt", "kept");
  // Joined to TMPDIR this names the parent of the scratch folder, so a recursive delete would
  // reach other.txt as well.
  std::strcpy(g_productText, "..");
  CreateTempFolder();
  EXPECT_EQ(fs::path(WorkFolder()).parent_path(), dir.path());
  DeleteTempFolder();
  EXPECT_EQ(dir.read("other.txt"), "kept");
}

TEST_F(TempFolder, APlantedLinkIsNeitherUsedNorFollowed) {
  testsupport::TempDir victim;
  victim.write("precious.txt", "kept");
  std::strcpy(g_productText, "Studio");
  fs::create_directory_symlink(victim.path(), dir.path() / "Studio");
  CreateTempFolder();
  EXPECT_NE(fs::path(WorkFolder()), dir.path() / "Studio");
  EXPECT_EQ(fs::path(WorkFolder()).parent_path(), dir.path());
  // A link inside the work folder is removed, not followed.
  fs::create_directory_symlink(victim.path(), fs::path(WorkFolder()) / "link");
  DeleteTempFolder();
  // The link was not made by CreateTempFolder, so deletion must leave it in place as well as its
  // target.
  EXPECT_TRUE(fs::is_symlink(dir.path() / "Studio"));
  EXPECT_EQ(victim.read("precious.txt"), "kept");
}

TEST_F(TempFolder, AnotherUsersOpenFolderIsNotReused) {
  std::strcpy(g_productText, "Studio");
  fs::create_directory(dir.path() / "Studio");
  // Set separately because the umask can strip write bits when the folder is created.
  chmod((dir.path() / "Studio").c_str(), 0777);
  dir.write("Studio/theirs.txt", "kept");
  CreateTempFolder();
  EXPECT_NE(fs::path(WorkFolder()), dir.path() / "Studio");
  DeleteTempFolder();
  EXPECT_EQ(dir.read("Studio/theirs.txt"), "kept");
}

TEST(UserFolders, AreMadeAndFrame2BkIsEmptied) {
  testsupport::TempDir dir;
  char saved[4096];
  // The current folder belongs to the whole process, so it is saved here and put back before the
  // expectations.
  GetCurrentDirectory(sizeof saved, saved);
  for (const char* base : {"Project", "System/Project", "System/Object", "System/Material", "System/Background",
                           "System/Light", "Material", "Background", "Light", "Scenes"})
    fs::create_directories(dir.path() / base);
  dir.write("System/Frame2Bk/old#1.bmp", "x");
  testsupport::TempDir victim;
  victim.write("keep.bmp", "kept");
  fs::create_directories(dir.path() / "System" / "Frame2Bk");
  // Emptying Frame2Bk has to remove this link itself; going through it would delete keep.bmp.
  fs::create_directory_symlink(victim.path(), dir.path() / "System" / "Frame2Bk" / "elsewhere");
  SetCurrentDirectory(dir.str().c_str());
  CreateUserFolders();
  SetCurrentDirectory(saved);
  for (const char* made : {"Project/Usr", "System/Project/Usr", "Scenes/Usr", "System/Object/Usr", "Material/Usr",
                           "System/Material/Usr", "Background/Usr", "System/Background/Usr", "Light/Usr",
                           "System/Light/Usr", "System/PackTemp", "System/UnPackTemp", "Project/Custom",
                           "System/estimate", "System/WebTemp"})
    EXPECT_TRUE(fs::is_directory(dir.path() / made)) << made;
  EXPECT_TRUE(fs::is_empty(dir.path() / "System" / "Frame2Bk"));
  EXPECT_EQ(victim.read("keep.bmp"), "kept");
}

}  // namespace
