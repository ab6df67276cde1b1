// ShellExecute and HtmlHelp hand their targets to a recording opener; no browser starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/shell.h"
#include "testsupport/recording_opener.h"
#include "testsupport/temp_dir.h"

namespace {

using Calls = std::vector<testsupport::RecordingOpener::Call>;

class ShellTest : public ::testing::Test {
 protected:
  static int Code(HINSTANCE result) { return static_cast<int>(reinterpret_cast<uintptr_t>(result)); }

  testsupport::TempDir dir_;
  testsupport::RecordingOpener opener_{dir_};
};

TEST_F(ShellTest, AddressesGoToTheOpenerAsTheyAre) {
  const char* address = "https://example.com/u?PB[Q7LS]=1&x='$(id)'";
  EXPECT_GT(Code(ShellExecute(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL)), 32);
  EXPECT_EQ(opener_.Calls(1), (Calls{{address}}));
}

TEST_F(ShellTest, LocalFilesAreFoundWhateverTheirCase) {
  dir_.write("Web Temp/script.htm", "<html></html>");
  std::string asked = dir_.str() + "/WEB TEMP/Script.HTM";
  EXPECT_GT(Code(ShellExecute(nullptr, nullptr, asked.c_str(), nullptr, nullptr, SW_SHOWNORMAL)), 32);
  EXPECT_EQ(opener_.Calls(1), (Calls{{dir_.str() + "/Web Temp/script.htm"}}));
}

TEST_F(ShellTest, NamesWithShellCharactersStayOneArgument) {
  dir_.write("a b;$(touch pwned)&.htm", "x");
  std::string asked = dir_.str() + "/a b;$(touch pwned)&.htm";
  EXPECT_GT(Code(ShellExecute(nullptr, "open", "IEXPLORE", ("\"" + asked + "\"").c_str(), nullptr, 1)), 32);
  EXPECT_EQ(opener_.Calls(1), (Calls{{asked}}));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
}

TEST_F(ShellTest, FailuresGiveWindowsCodesAndOpenNothing) {
  std::string missing = dir_.str() + "/missing.htm";
  EXPECT_EQ(Code(ShellExecute(nullptr, "open", missing.c_str(), nullptr, nullptr, 1)), SE_ERR_FNF);
  EXPECT_EQ(Code(ShellExecute(nullptr, "open", "", nullptr, nullptr, 1)), SE_ERR_FNF);
  EXPECT_EQ(Code(ShellExecute(nullptr, "open", "iexplore.exe", nullptr, nullptr, 1)), SE_ERR_FNF);
  EXPECT_EQ(Code(ShellExecute(nullptr, "print", "https://example.com/", nullptr, nullptr, 1)), SE_ERR_NOASSOC);
  {
    testsupport::ScopedEnv noOpener("LUMORA_OPENER", dir_.str() + "/no-such-opener");
    EXPECT_EQ(Code(ShellExecute(nullptr, "open", "https://example.com/", nullptr, nullptr, 1)), SE_ERR_NOASSOC);
  }
  {
    testsupport::ScopedEnv unset("LUMORA_OPENER", "");
    testsupport::ScopedEnv emptyPath("PATH", dir_.str());
    EXPECT_EQ(Code(ShellExecute(nullptr, "open", "https://example.com/", nullptr, nullptr, 1)), SE_ERR_NOASSOC);
  }
  // Nothing refused reached the opener: the marker opened last is all it has seen.
  EXPECT_GT(Code(ShellExecute(nullptr, "open", "https://example.com/marker", nullptr, nullptr, 1)), 32);
  EXPECT_EQ(opener_.Calls(1), (Calls{{"https://example.com/marker"}}));
}

TEST_F(ShellTest, HtmlHelpOpensThePageOfATopic) {
  dir_.write("Help/Topics/Intro.htm", "intro");
  dir_.write("Help/index.htm", "start");
  std::string file = dir_.str() + "/help.chm";
  HtmlHelp(nullptr, (file + "::/topics/intro.htm>Main").c_str(), HH_DISPLAY_TOPIC, 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  // Each page is awaited before the next is asked for: openers run detached, in no fixed order.
  EXPECT_EQ(opener_.Calls(1), (Calls{{dir_.str() + "/Help/Topics/Intro.htm"}}));
  HtmlHelp(nullptr, file.c_str(), HH_DISPLAY_TOPIC, 0);
  EXPECT_EQ(opener_.Calls(2), (Calls{{dir_.str() + "/Help/Topics/Intro.htm"}, {dir_.str() + "/Help/index.htm"}}));
  HtmlHelp(nullptr, (file + "::/missing.htm").c_str(), HH_DISPLAY_TOPIC, 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_GT(Code(ShellExecute(nullptr, "open", "https://example.com/marker", nullptr, nullptr, 1)), 32);
  EXPECT_EQ(opener_.Calls(3), (Calls{{dir_.str() + "/Help/Topics/Intro.htm"}, {dir_.str() + "/Help/index.htm"},
                                     {"https://example.com/marker"}}));
}

TEST(DirectXProbe, ReportsVersionSevenOnADeepEnoughDisplay) {
  DWORD version = 1, platformId = 0;
  PlatformDirectXVersion(&version, &platformId);
  EXPECT_EQ(version, 0x700u);
  EXPECT_EQ(platformId, 2u);
  PlatformSetDisplayMetrics(1024, 768, 8, 96);
  PlatformDirectXVersion(&version, &platformId);
  EXPECT_EQ(version, 0u);
  PlatformSetDisplayMetrics(1024, 768, 32, 96);
}

}  // namespace
