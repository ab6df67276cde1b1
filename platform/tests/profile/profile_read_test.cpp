#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/profile.h"
#include "testsupport/temp_dir.h"

namespace {

const char* const kSample[] = {
    "; settings written by hand",
    "[Name]",
    "ClassName = \"Lumora Studio\"",
    "[SavePath]",
    "Path=  /data/Images  ",
    "Model='quoted'",
    "Project=\"unbalanced",
    "Empty=",
    "[settings]",
    "Image=7",
    "Image=2",
    "  [Settings]  ",
    "Model=3",
    "BkTileN=-5",
    "Spaces =  a b  ",
    "NoEquals",
    "[Last]",
    "Quote=\"\"",
};

std::string Join(const char* lineBreak) {
  std::string text;
  for (const char* line : kSample) text += std::string(line) + lineBreak;
  return text;
}

std::string List(const char* buffer, DWORD length) { return std::string(buffer, length); }

// Every read case runs on the same text with LF and with CRLF line breaks.
class ProfileRead : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { path_ = temp_.write("q7l2.ini", Join(GetParam())).string(); }

  std::string Read(const char* section, const char* key, const char* fallback = "dflt", DWORD size = 256) {
    std::vector<char> buffer(size + 1, '#');
    DWORD length = GetPrivateProfileString(section, key, fallback, buffer.data(), size, path_.c_str());
    EXPECT_LT(length, size);
    EXPECT_EQ(buffer[length], '\0');
    EXPECT_EQ(buffer[size], '#') << "wrote past the buffer";
    return std::string(buffer.data(), length);
  }

  testsupport::TempDir temp_;
  std::string path_;
};

TEST_P(ProfileRead, Values) {
  struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"Name", "ClassName", "Lumora Studio"},       // one pair of quotes goes
      {"name", "CLASSNAME", "Lumora Studio"},       // sections and keys ignore case
      {"SavePath", "Path", "/data/Images"},         // trimmed
      {"SavePath", "Model", "quoted"},
      {"SavePath", "Project", "\"unbalanced"},
      {"SavePath", "Empty", ""},                    // present and empty: not the default
      {"SavePath", "Missing", "dflt"},
      {"Settings", "Image", "7"},                   // first match wins
      {"SETTINGS", "Model", "3"},                   // found in the second section of that name
      {"Settings", "Spaces", "a b"},
      {"Settings", "NoEquals", ""},
      {"Last", "Quote", ""},
      {"Nope", "x", "dflt"},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.section, c.key), c.value) << c.section << "/" << c.key;
  EXPECT_EQ(Read("Nope", "x", "spaced   "), "spaced");  // the default loses trailing blanks
  EXPECT_EQ(Read("Nope", "x", nullptr), "");
}

TEST_P(ProfileRead, Integers) {
  struct {
    const char* section;
    const char* key;
    INT fallback;
    UINT value;
  } cases[] = {
      {"Settings", "Image", 1, 7},        {"settings", "BkTileN", 2, static_cast<UINT>(-5)},
      {"SavePath", "Empty", 256, 256},    {"SavePath", "Missing", 255, 255},
      {"Name", "ClassName", 9, 0},        {"Nope", "Nope", -1, static_cast<UINT>(-1)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetPrivateProfileInt(c.section, c.key, c.fallback, path_.c_str()), c.value) << c.key;
  }
}

TEST_P(ProfileRead, TruncatesAsWindowsDoes) {
  EXPECT_EQ(Read("Name", "ClassName", "", 14), "Lumora Studio");
  EXPECT_EQ(Read("Name", "ClassName", "", 13), "Lumora Studi");
  EXPECT_EQ(Read("Name", "ClassName", "", 5), "Lumo");
  EXPECT_EQ(Read("Name", "ClassName", "", 1), "");
  EXPECT_EQ(Read("Nope", "x", "default", 4), "def");
  char untouched = '#';
  EXPECT_EQ(GetPrivateProfileString("Name", "ClassName", "", &untouched, 0, path_.c_str()), 0u);
  EXPECT_EQ(untouched, '#');
}

TEST_P(ProfileRead, ListsAreDoubleZeroTerminated) {
  char buffer[256];
  struct {
    const char* section;
    DWORD size;
    std::string list;  // including the final zero(s)
    DWORD length;
  } cases[] = {
      {nullptr, sizeof buffer, std::string("Name\0SavePath\0settings\0Last\0\0", 29), 28},
      {nullptr, 10, std::string("Name\0Sav\0\0", 10), 8},  // cut: size - 2
      {"savepath", sizeof buffer, std::string("Path\0Model\0Project\0Empty\0\0", 26), 25},
      {"Settings", sizeof buffer, std::string("Image\0Model\0BkTileN\0Spaces\0NoEquals\0\0", 37), 36},
      {"Nope", sizeof buffer, std::string("\0\0", 2), 0},
  };
  for (const auto& c : cases) {
    DWORD length = GetPrivateProfileString(c.section, nullptr, "dflt", buffer, c.size, path_.c_str());
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(List(buffer, static_cast<DWORD>(c.list.size())), c.list) << (c.section ? c.section : "(sections)");
  }
  EXPECT_EQ(GetPrivateProfileSectionNames(buffer, sizeof buffer, path_.c_str()), 28u);
  EXPECT_EQ(List(buffer, 29), std::string("Name\0SavePath\0settings\0Last\0\0", 29));
}

TEST_P(ProfileRead, SectionsAsKeyValueLines) {
  char buffer[256];
  DWORD length = GetPrivateProfileSection("SAVEPATH", buffer, sizeof buffer, path_.c_str());
  std::string expected("Path=/data/Images\0Model='quoted'\0Project=\"unbalanced\0Empty=\0\0", 61);
  EXPECT_EQ(length, expected.size() - 1);
  EXPECT_EQ(List(buffer, static_cast<DWORD>(expected.size())), expected);
  EXPECT_EQ(GetPrivateProfileSection("SavePath", buffer, 12, path_.c_str()), 10u);
  EXPECT_EQ(List(buffer, 12), std::string("Path=/data\0\0", 12));
}

INSTANTIATE_TEST_SUITE_P(LineBreaks, ProfileRead, ::testing::Values("\n", "\r\n"));

TEST(ProfileMissing, MissingOrUnreadableFilesGiveDefaults) {
  testsupport::TempDir temp;
  std::filesystem::create_directories(temp / "folder.ini");  // exists but cannot be read as a file
  const std::string files[] = {(temp / "missing.ini").string(), (temp / "folder.ini").string(),
                               (temp / "no/such/dir.ini").string(), ""};
  for (const std::string& file : files) {
    char buffer[16] = "garbage";
    EXPECT_EQ(GetPrivateProfileString("Name", "ClassName", "Lumora", buffer, sizeof buffer, file.c_str()), 6u);
    EXPECT_STREQ(buffer, "Lumora");
    EXPECT_EQ(GetPrivateProfileInt("PageDown", "Ad1", 255, file.c_str()), 255u);
    EXPECT_EQ(GetPrivateProfileSectionNames(buffer, sizeof buffer, file.c_str()), 0u);
    EXPECT_EQ(buffer[0], '\0');
  }
  char buffer[16];
  EXPECT_EQ(GetPrivateProfileString("a", "b", "c", buffer, sizeof buffer, nullptr), 1u);
}

}  // namespace
