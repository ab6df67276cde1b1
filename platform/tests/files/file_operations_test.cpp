#include <gtest/gtest.h>

#include <filesystem>

#include "files_fixture.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;
using FileOperations = InTempFolder;

TEST_F(FileOperations, CopyFile) {
  temp_.write("Src/Model.scx", "model");
  temp_.write("Dst/old.scx", "old");
  struct {
    const char* from;
    const char* to;
    BOOL failIfExists;
    bool ok;
    DWORD error;
    const char* targetContent;
  } cases[] = {
      {"src\\model.SCX", "dst\\new.scx", TRUE, true, 0, "model"},
      {"src\\model.SCX", "dst\\OLD.scx", TRUE, false, ERROR_FILE_EXISTS, "old"},
      {"src\\model.SCX", "dst\\OLD.scx", FALSE, true, 0, "model"},
      {"src\\missing.scx", "dst\\x.scx", FALSE, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"src\\model.scx", "nowhere\\x.scx", FALSE, false, ERROR_PATH_NOT_FOUND, nullptr},
      {"src\\model.scx", "SRC\\Model.scx", FALSE, false, ERROR_SHARING_VIOLATION, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    EXPECT_EQ(CopyFile(c.from, c.to, c.failIfExists) != FALSE, c.ok);
    if (!c.ok) {
      EXPECT_EQ(GetLastError(), c.error);
    }
    if (c.targetContent) {
      EXPECT_EQ(temp_.read(platform::HostPath(c.to)), c.targetContent);
    }
  }
  EXPECT_EQ(temp_.read("Src/Model.scx"), "model");  // copying onto itself lost nothing
}

TEST_F(FileOperations, MoveFileKeepsExistingTargets) {
  temp_.write("a.vpj", "a");
  temp_.write("b.vpj", "b");
  fs::create_directories(temp_ / "System/UnPackTemp");
  EXPECT_FALSE(MoveFile("A.VPJ", "b.vpj"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(temp_.read("b.vpj"), "b");

  EXPECT_TRUE(MoveFile("A.VPJ", "system\\unpacktemp\\Moved.vpj"));
  EXPECT_EQ(temp_.read("System/UnPackTemp/Moved.vpj"), "a");
  EXPECT_FALSE(fs::exists(temp_ / "a.vpj"));

  EXPECT_TRUE(MoveFileEx("system\\unpacktemp\\moved.vpj", "B.vpj", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(temp_.read("b.vpj"), "a");

  EXPECT_TRUE(MoveFile("b.vpj", "B.VPJ"));  // a change of case only is a rename
  EXPECT_EQ(temp_.read("B.VPJ"), "a");
  EXPECT_FALSE(fs::exists(temp_ / "b.vpj"));

  EXPECT_FALSE(MoveFile("missing.vpj", "x.vpj"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileOperations, DeleteAndAttributes) {
  temp_.write("Usr/item.mtl", "m");
  fs::create_directories(temp_ / "Usr/Empty");
  EXPECT_EQ(GetFileAttributes("usr\\ITEM.mtl"), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributes("usr"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes("usr\\none"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  ASSERT_TRUE(SetFileAttributes("usr\\item.mtl", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributes("usr\\item.mtl"), FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(DeleteFile("usr\\item.mtl"));  // read-only files are not deleted
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(SetFileAttributes("usr\\item.mtl", FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFile("USR\\Item.MTL"));
  EXPECT_FALSE(fs::exists(temp_ / "Usr/item.mtl"));

  struct {
    BOOL (*call)(LPCSTR);
    const char* path;
    DWORD error;
  } failures[] = {
      {DeleteFile, "usr\\item.mtl", ERROR_FILE_NOT_FOUND},
      {DeleteFile, "nowhere\\item.mtl", ERROR_PATH_NOT_FOUND},
      {DeleteFile, "usr\\empty", ERROR_ACCESS_DENIED},
      {RemoveDirectory, "usr", ERROR_DIR_NOT_EMPTY},
      {RemoveDirectory, "usr\\missing", ERROR_FILE_NOT_FOUND},
  };
  for (const auto& f : failures) {
    EXPECT_FALSE(f.call(f.path)) << f.path;
    EXPECT_EQ(GetLastError(), f.error) << f.path;
  }
  EXPECT_TRUE(RemoveDirectory("USR\\EMPTY"));
}

TEST_F(FileOperations, CreateDirectory) {
  EXPECT_TRUE(CreateDirectory("Project", nullptr));
  EXPECT_FALSE(CreateDirectory("PROJECT", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(CreateDirectory("project\\Usr", nullptr));
  EXPECT_TRUE(fs::is_directory(temp_ / "Project/Usr"));
  EXPECT_FALSE(CreateDirectory("a\\b\\c", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

}  // namespace
