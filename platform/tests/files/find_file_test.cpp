#include <gtest/gtest.h>

#include <vector>

#include "files_fixture.h"
#include "platform/files.h"

namespace {

class FindFile : public InTempFolder {
 protected:
  void SetUp() override {
    InTempFolder::SetUp();
    for (const char* file : {"Gallery/a.CFG", "Gallery/b.cfg", "Gallery/README", "Gallery/Thumb01.bmp",
                             "Gallery/thumb2.BMP", "Gallery/x.cfg.bak", "Gallery/Sub/inner.cfg"}) {
      temp_.write(file, "12345");
    }
  }

  std::vector<std::string> Find(const char* pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile(pattern, &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.push_back(data.cFileName);
    while (FindNextFile(find, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    return names;
  }
};

struct FindCase {
  const char* pattern;
  std::vector<std::string> names;
};

TEST_F(FindFile, WildcardsMatchIgnoringCaseInUpperCaseOrder) {
  const FindCase cases[] = {
      {"gallery\\*.cfg", {"a.CFG", "b.cfg"}},
      {"GALLERY\\*.*", {".", "..", "a.CFG", "b.cfg", "README", "Sub", "Thumb01.bmp", "thumb2.BMP", "x.cfg.bak"}},
      {"Gallery\\*", {".", "..", "a.CFG", "b.cfg", "README", "Sub", "Thumb01.bmp", "thumb2.BMP", "x.cfg.bak"}},
      {"gallery\\thumb?.bmp", {"thumb2.BMP"}},
      {"gallery\\thumb??.bmp", {"Thumb01.bmp"}},
      {"gallery\\THUMB*", {"Thumb01.bmp", "thumb2.BMP"}},
      {"gallery\\*.cfg*", {"a.CFG", "b.cfg", "x.cfg.bak"}},
      {"gallery\\readme.*", {"README"}},
      {"gallery\\b.CFG", {"b.cfg"}},
      {"gallery/sub/*.cfg", {"inner.cfg"}},
      {"gallery\\*.jpg", {}},
      {"nowhere\\*.*", {}},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(Find(c.pattern), c.names) << c.pattern;
  }
}

TEST_F(FindFile, ReportsAttributesSizesAndErrors) {
  WIN32_FIND_DATA data;
  HANDLE find = FindFirstFile("gallery\\sub", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  FindClose(find);

  find = FindFirstFile("gallery\\A.cfg", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  FindClose(find);

  EXPECT_EQ(FindFirstFile("gallery\\*.jpg", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFile("nowhere\\*.*", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(FindNextFile(INVALID_HANDLE_VALUE, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
