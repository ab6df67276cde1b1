#include <gtest/gtest.h>

#include <filesystem>

#include "files_fixture.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;
using Folders = InTempFolder;

TEST_F(Folders, CurrentFolderFollowsTheBufferRule) {
  const std::string here = fs::current_path().string();
  char buffer[4096];
  EXPECT_EQ(GetCurrentDirectory(sizeof buffer, buffer), here.size());
  EXPECT_EQ(buffer, here);
  EXPECT_EQ(GetCurrentDirectory(0, nullptr), here.size() + 1);
  EXPECT_EQ(GetCurrentDirectory(static_cast<DWORD>(here.size()), buffer), here.size() + 1);

  fs::create_directories(temp_ / "System/Sub");
  ASSERT_TRUE(SetCurrentDirectory(".\\SYSTEM\\sub"));
  EXPECT_EQ(fs::current_path(), temp_.path() / "System/Sub");
  EXPECT_FALSE(SetCurrentDirectory("missing"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Folders, FullPathNames) {
  temp_.write("System/x.cfg", "");
  const std::string base = temp_.str();
  struct {
    const char* input;
    std::string full;
    std::string filePart;
  } cases[] = {
      {".\\system\\X.CFG", base + "/System/x.cfg", "x.cfg"},
      {"system\\..\\new.txt", base + "/new.txt", "new.txt"},
      {"System\\", base + "/System/", ""},
      {"/a/./b/../c", "/a/c", "c"},
  };
  for (const auto& c : cases) {
    char buffer[1024];
    LPSTR filePart = nullptr;
    EXPECT_EQ(GetFullPathName(c.input, sizeof buffer, buffer, &filePart), c.full.size()) << c.input;
    EXPECT_EQ(buffer, c.full);
    EXPECT_EQ(filePart ? std::string(filePart) : std::string(), c.filePart);
  }
  char small[4];
  EXPECT_EQ(GetFullPathName("x", sizeof small, small, nullptr), base.size() + 3);
}

TEST_F(Folders, TemporaryFolderAndNames) {
  testsupport::ScopedEnv tmp("TMPDIR", temp_.str());
  char folder[MAX_PATH];
  ASSERT_EQ(GetTempPath(sizeof folder, folder), temp_.str().size() + 1);
  EXPECT_EQ(folder, temp_.str() + "/");

  char name[MAX_PATH];
  UINT first = GetTempFileName(folder, "memory", 0, name);
  ASSERT_NE(first, 0u);
  EXPECT_TRUE(fs::exists(name));  // reserved by creating it
  EXPECT_EQ(fs::path(name).filename().string().substr(0, 3), "mem");
  EXPECT_EQ(fs::path(name).extension(), ".tmp");
  char second[MAX_PATH];
  ASSERT_NE(GetTempFileName(folder, "mem", 0, second), 0u);
  EXPECT_STRNE(name, second);

  EXPECT_EQ(GetTempFileName(folder, "abc", 0x1A2B, name), 0x1A2Bu);
  EXPECT_EQ(std::string(name), temp_.str() + "/abc1A2B.tmp");
  EXPECT_FALSE(fs::exists(name));  // a given number only forms the name

  EXPECT_EQ(GetTempFileName("nowhere", "x", 0, name), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

TEST_F(Folders, SearchPath) {
  temp_.write("Bin/Tool.flt", "");
  temp_.write("Lib/data.txt", "");
  const std::string list = temp_.str() + "/lib;" + temp_.str() + "/BIN";
  struct {
    const char* name;
    const char* extension;
    std::string found;
  } cases[] = {
      {"tool.FLT", nullptr, temp_.str() + "/Bin/Tool.flt"},
      {"tool", ".flt", temp_.str() + "/Bin/Tool.flt"},
      {"DATA.txt", ".flt", temp_.str() + "/Lib/data.txt"},
      {"missing", ".flt", ""},
  };
  for (const auto& c : cases) {
    char buffer[1024];
    LPSTR filePart = nullptr;
    DWORD length = SearchPath(list.c_str(), c.name, c.extension, sizeof buffer, buffer, &filePart);
    EXPECT_EQ(length, c.found.size()) << c.name;
    if (!length) continue;
    EXPECT_EQ(buffer, c.found);
    EXPECT_EQ(std::string(filePart), fs::path(c.found).filename().string());
  }
  char buffer[1024];
  EXPECT_GT(SearchPath(nullptr, "lib\\data.txt", nullptr, sizeof buffer, buffer, nullptr), 0u);
  EXPECT_EQ(buffer, temp_.str() + "/Lib/data.txt");
}

}  // namespace
