// Every text the studio uses by number is in the library, fits the buffer the studio reads it
// into and keeps the rule of its role; numbers nobody uses stay absent.
#include <gtest/gtest.h>
#include <platform/win32.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "resource_library_fixture.h"
#include "resources/string_ids.h"

namespace {

using resources::StringRule;

std::vector<std::string> SplitAboutLine(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (int i = 0; i < 10; ++i) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) return fields;
    fields.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  fields.push_back(text.substr(start));
  return fields;
}

int CALLBACK NoteFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FaceInstalled(const std::string& face) {
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  bool found = false;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesEx(dc, &lf, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

// A name that CreateDirectory takes as one folder of its own: no separator, no device or
// wildcard character, not "." or "..", no blank or dot at either end.
bool IsSingleFolderName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 64) return false;
  if (name.front() == ' ' || name.back() == ' ' || name.back() == '.') return false;
  for (unsigned char c : name)
    if (c < 32 || std::strchr("\\/:*?\"<>|", c)) return false;
  return true;
}

std::filesystem::path HelpSource(const std::string& page) {
  return std::filesystem::path(LUMORA_SOURCE_DIR) / "assets" / "help" / page;
}

// The width a build number such as "1.0.2026.1217 (x86_64)" needs in the line's font.
int BuildTextWidth(const std::vector<std::string>& f) {
  HDC dc = GetDC(nullptr);
  HFONT font = CreateFont(atoi(f[5].c_str()), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, f[4].c_str());
  HGDIOBJ old = SelectObject(dc, font);
  std::string text = f[10];
  size_t at = text.find("%ProductBuild");
  text.replace(at, 13, "1.0.2026.1217 (x86_64)");
  SIZE size{};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  return size.cx;
}

class ResourceTexts : public restest::ResourceLibraryTest {};

TEST_F(ResourceTexts, EveryUsedTextIsPresentFitsItsBufferAndKeepsItsRule) {
  BITMAP about{};
  HBITMAP bitmap = LoadBitmap(library(), MAKEINTRESOURCE(149));
  ASSERT_NE(bitmap, nullptr);
  ASSERT_TRUE(GetObject(bitmap, sizeof about, &about));
  DeleteObject(bitmap);
  int buildLines = 0;
  for (const resources::StringId& row : resources::kStringIds) {
    SCOPED_TRACE(std::to_string(row.id) + " " + row.name);
    char buffer[1024] = "";
    int length = LoadString(library(), row.id, buffer, sizeof buffer);
    ASSERT_GT(length, 0);
    std::string text = buffer;
    EXPECT_NE(text[0], '*') << "a text beginning with '*' counts as missing";
    EXPECT_LE(text.size() + 1, row.size) << "'" << text << "' does not fit";
    switch (row.rule) {
      case StringRule::kText: break;
      case StringRule::kAboutLine: {
        std::vector<std::string> f = SplitAboutLine(text);
        ASSERT_EQ(f.size(), 11u) << text;
        int x = atoi(f[0].c_str()), y = atoi(f[1].c_str()), w = atoi(f[2].c_str()), h = atoi(f[3].c_str());
        EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= about.bmWidth && y + h <= about.bmHeight)
            << "box outside the " << about.bmWidth << " x " << about.bmHeight << " bitmap";
        EXPECT_TRUE(FaceInstalled(f[4])) << f[4];
        EXPECT_LE(f[4].size(), 31u);
        if (f[10].find("%ProductBuild") != std::string::npos) {
          ++buildLines;
          EXPECT_LE(BuildTextWidth(f), w) << "no room for the build text";
        }
        break;
      }
      case StringRule::kNewlinePairs:
        EXPECT_NE(text.find("\\n"), std::string::npos);
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        break;
      case StringRule::kMissingFile: {
        char shown[300];
        snprintf(shown, sizeof shown, "%s(%d) !", text.c_str(), 19);
        EXPECT_EQ(text.back(), ' ') << "the number must stand apart: " << shown;
        EXPECT_EQ(text.find_first_of(".!?"), std::string::npos) << shown;
        break;
      }
      case StringRule::kFontFace:
        EXPECT_LE(text.size(), 31u);
        EXPECT_TRUE(FaceInstalled(text)) << text;
        break;
      case StringRule::kKeyPart: EXPECT_EQ(text.find('\\'), std::string::npos); break;
      case StringRule::kFolderName: EXPECT_TRUE(IsSingleFolderName(text)) << "'" << text << "'"; break;
      case StringRule::kHelpFile: EXPECT_EQ(text, "help.chm"); break;
      case StringRule::kHelpTopic:
        EXPECT_EQ(text.find_first_of("\\/:"), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_regular_file(HelpSource(text))) << text;
        break;
      case StringRule::kLocalPage:
        ASSERT_EQ(text.rfind("help\\", 0), 0u) << text;
        EXPECT_TRUE(std::filesystem::is_regular_file(HelpSource(text.substr(5)))) << text;
        break;
      case StringRule::kReservedAddress: {
        size_t scheme = text.find("://");
        ASSERT_NE(scheme, std::string::npos);
        std::string host = text.substr(scheme + 3, text.find('/', scheme + 3) - scheme - 3);
        EXPECT_TRUE(host == "example.invalid" ||
                    (host.size() > 16 && host.compare(host.size() - 16, 16, ".example.invalid") == 0))
            << host;
        break;
      }
    }
  }
  EXPECT_GE(buildLines, 1) << "one about line shows the product build";
}

TEST_F(ResourceTexts, NumbersNobodyUsesStayAbsent) {
  std::set<int> used;
  for (const resources::StringId& row : resources::kStringIds) used.insert(row.id);
  EXPECT_EQ(used.size(), std::size(resources::kStringIds)) << "a number is listed twice";
  for (int id = 5000; id <= 5419; ++id) {
    if (used.count(id)) continue;
    char buffer[256] = "x";
    EXPECT_EQ(LoadString(library(), id, buffer, sizeof buffer), 0) << id;
  }
}

TEST_F(ResourceTexts, TheWorkFolderNameMakesExactlyOneFolderBelowTheTempFolder) {
  char name[128] = "";
  ASSERT_GT(LoadString(library(), resources::IDS_KEY_PRODUCT, name, sizeof name), 0);
  // A table of names the rule must refuse: each would make the work folder the temp folder
  // itself or a folder elsewhere.
  for (const char* bad : {"", ".", "..", "a\\b", "a/b", "C:x", "x.", " x", "*"})
    EXPECT_FALSE(IsSingleFolderName(bad)) << "'" << bad << "'";
  testsupport::TempDir temp;
  std::string work = temp.str() + "/" + name;
  ASSERT_TRUE(CreateDirectory(work.c_str(), nullptr));
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
    ++entries;
    EXPECT_TRUE(entry.is_directory());
    EXPECT_EQ(entry.path().filename().string(), name);
  }
  EXPECT_EQ(entries, 1u);
}

}  // namespace
