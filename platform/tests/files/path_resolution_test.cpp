#include <gtest/gtest.h>

#include "files_fixture.h"
#include "platform/codepage.h"
#include "platform/files.h"

namespace {

struct ResolveCase {
  const char* windowsPath;
  const char* hostPath;
};

class PathResolution : public InTempFolder {
 protected:
  void SetUp() override {
    InTempFolder::SetUp();
    for (const char* file : {"System/Gallery.cfg", "CntData/FACE.bmp", "CntData/sub/A.txt", "Mixed/FILE.txt",
                             "Mixed/file.TXT", "px.ini"}) {
      temp_.write(file, "x");
    }
  }
};

TEST_F(PathResolution, MapsBackslashesAndMatchesEachComponentIgnoringCase) {
  const ResolveCase cases[] = {
      {"system\\gallery.CFG", "System/Gallery.cfg"},
      {".\\System\\Gallery.cfg", "./System/Gallery.cfg"},
      {".\\PX.INI", "./px.ini"},
      {"cntdata\\face.BMP", "CntData/FACE.bmp"},
      {"CNTDATA\\Sub\\a.TXT", "CntData/sub/A.txt"},
      {"system/GALLERY.cfg", "System/Gallery.cfg"},
      {"System\\..\\cntdata\\face.bmp", "System/../CntData/FACE.bmp"},
      {"CNTDATA\\", "CntData/"},
      {"cntdata\\\\face.bmp", "CntData/FACE.bmp"},
      // exact match first, else the first candidate in upper-case then byte order
      {"Mixed\\file.TXT", "Mixed/file.TXT"},
      {"Mixed\\FILE.txt", "Mixed/FILE.txt"},
      {"mixed\\File.Txt", "Mixed/FILE.txt"},
      // what does not exist yet keeps its tail as written
      {"cntdata\\NewDir\\New.txt", "CntData/NewDir/New.txt"},
      {"Missing\\cntdata", "Missing/cntdata"},
      {"", ""},
  };
  for (const ResolveCase& c : cases) {
    EXPECT_EQ(platform::HostPath(c.windowsPath), c.hostPath) << c.windowsPath;
  }
}

TEST_F(PathResolution, AbsolutePathsKeepTheirRoot) {
  std::string windowsPath = temp_.str() + "\\CNTDATA\\face.bmp";
  EXPECT_EQ(platform::HostPath(windowsPath.c_str()), temp_.str() + "/CntData/FACE.bmp");
}

TEST_F(PathResolution, GetHostPathFollowsTheBufferRule) {
  char buffer[64];
  EXPECT_EQ(GetHostPath("system\\gallery.cfg", buffer, sizeof buffer), 18u);
  EXPECT_STREQ(buffer, "System/Gallery.cfg");
  EXPECT_EQ(GetHostPath("system\\gallery.cfg", buffer, 18), 19u);  // needs room for the zero
}

TEST_F(PathResolution, FOpenPathOpensAndCreatesThroughWindowsPaths) {
  FILE* existing = FOpenPath("CNTDATA\\face.BMP", "rb");
  ASSERT_NE(existing, nullptr);
  EXPECT_EQ(std::fgetc(existing), 'x');
  std::fclose(existing);

  FILE* created = FOpenPath("system\\New.CFG", "wb");
  ASSERT_NE(created, nullptr);
  std::fputs("y", created);
  std::fclose(created);
  EXPECT_EQ(temp_.read("System/New.CFG"), "y");

  EXPECT_EQ(FOpenPath("nowhere\\x.txt", "rb"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  ASSERT_TRUE(SetFileAttributes("px.ini", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(FOpenPath("PX.INI", "r+b"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(temp_.read("px.ini"), "x");
}

}  // namespace

namespace {

// 0x95 0x5C is one character in code page 932; its second byte is not a separator.
TEST_F(PathResolution, DoubleByteCharactersKeepTheirSecondByte) {
  ASSERT_TRUE(PlatformSetActiveCodePage(932));
  std::string folder = "\x95\x5c";
  std::filesystem::create_directories(temp_ / folder);
  EXPECT_EQ(platform::HostPath("\x95\x5c\\New.txt"), folder + "/New.txt");
  ASSERT_TRUE(PlatformSetActiveCodePage(1252));
  EXPECT_EQ(platform::HostPath("\x95\x5c\\New.txt"), "\x95/New.txt");  // in 1252 both are separators
}

}  // namespace
