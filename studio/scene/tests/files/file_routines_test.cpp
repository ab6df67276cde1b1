// The small path routines and emptying work folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files_fixture.h"
#include "scene/file_routines.h"

namespace fs = std::filesystem;

namespace {

class FileRoutines : public FilesFixture {};

TEST_F(FileRoutines, BaseNames) {
  struct Case {
    const char* path;
    const char* name;
    const char* base;
  };
  // Studio paths use '\\'; the file dialogs hand back host paths with '/'.
  for (const Case& c : {Case{"c:\\x\\logo.vpp", "logo.vpp", "logo"}, Case{"logo", "logo", "logo"},
                        Case{".\\a.b\\c", "c", "c"}, Case{"x\\star#3.mtl", "star#3.mtl", "star#3"},
                        Case{"a.tar.gz", "a.tar.gz", "a.tar"}, Case{"", "", ""},
                        Case{"/tmp/x/y.vpp", "y.vpp", "y"}, Case{"/tmp/a.b/c", "c", "c"},
                        Case{".\\Project/Usr\\gold.vpj", "gold.vpj", "gold"}, Case{"/tmp/x/", "", ""}}) {
    EXPECT_STREQ(FileNameOf(c.path), c.name) << c.path;
    char out[kBaseNameSize];
    GetBaseName(out, c.path);
    EXPECT_STREQ(out, c.base) << c.path;
  }
  char out[kBaseNameSize];
  std::string huge(400, 'h');
  GetBaseName(out, huge.c_str());
  EXPECT_EQ(std::string(out).size(), kBaseNameSize - 1);
}

TEST_F(FileRoutines, NextLibraryNumberCountsPastTheLargest) {
  EXPECT_EQ(NextLibraryNumber(".\\Material\\Usr\\Star#*.mtl"), 0);
  Write(".\\Material\\Usr\\Star#3.mtl", "");
  Write(".\\Material\\Usr\\Star#12.mtl", "");
  Write(".\\Material\\Usr\\Moon#40.mtl", "");
  EXPECT_EQ(NextLibraryNumber(".\\Material\\Usr\\Star#*.mtl"), 13);
}

TEST_F(FileRoutines, RelativePathsOnlyBelowTheProgramFolder) {
  const std::string app = g_appFolder;
  EXPECT_STREQ(MakeRelativePath((app + "\\map\\wood.bmp").c_str()), ".\\map\\wood.bmp");
  EXPECT_STREQ(MakeRelativePath((app + "/map/wood.bmp").c_str()), ".\\map/wood.bmp");
  // A sibling folder whose name begins like the program folder is not inside it.
  const std::string sibling = app + "-old\\map\\wood.bmp";
  EXPECT_STREQ(MakeRelativePath(sibling.c_str()), sibling.c_str());
  EXPECT_STREQ(MakeRelativePath("d:\\pictures\\a.bmp"), "d:\\pictures\\a.bmp");
  const std::string tooLong = "d:\\" + std::string(200, 'p');
  EXPECT_STREQ(MakeRelativePath(tooLong.c_str()), "");
}

TEST_F(FileRoutines, EmptyFolderRemovesLinksWithoutFollowingThem) {
  testsupport::TempDir outside;
  outside.write("keep/precious.txt", "x");
  Write(".\\System\\PackTemp\\a.txt", "a");
  Write(".\\System\\PackTemp\\sub\\deeper\\b.txt", "b");
  fs::create_directory_symlink(outside.path() / "keep", folder / "System/PackTemp/link");
  fs::create_symlink(outside.path() / "keep/precious.txt", folder / "System/PackTemp/file-link");
  EmptyFolder(".\\System\\PackTemp\\");
  EXPECT_TRUE(fs::exists(folder / "System/PackTemp"));
  EXPECT_TRUE(fs::is_empty(folder / "System/PackTemp"));
  EXPECT_TRUE(fs::exists(outside.path() / "keep/precious.txt"));
}

TEST_F(FileRoutines, UserFoldersAreMadeAndFrameBackgroundsGo) {
  Write(".\\System\\Frame2Bk\\oldBk#1.bmp", "x");
  CreateUserFolders();
  for (const char* made : {"Project/Usr", "Scenes/Usr", "System/PackTemp", "System/UnPackTemp", "Project/Custom"})
    EXPECT_TRUE(fs::is_directory(folder / made)) << made;
  EXPECT_TRUE(fs::is_empty(folder / "System/Frame2Bk"));
}

}  // namespace
