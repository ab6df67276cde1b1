// ShellExecute and HtmlHelp hand their targets to a recording opener; no browser starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/gdi.h"
#include "platform/shell.h"
#include "testsupport/temp_dir.h"

namespace {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto script = dir_.write("opener.sh", "#!/bin/sh\necho \"$#\" >> \"$0.log\"\nprintf '%s\\n' \"$@\" >> \"$0.log\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    opener_ = std::make_unique<testsupport::ScopedEnv>("LUMORA_OPENER", script.string());
  }

  // What the opener received: one line with the argument count, then the arguments. The
  // opener runs detached, so its record is awaited (bounded).
  std::string Recorded() {
    auto log = dir_ / "opener.sh.log";
    for (int i = 0; i < 500 && !std::filesystem::exists(log); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return dir_.read("opener.sh.log");
  }
  static int Code(HINSTANCE result) { return static_cast<int>(reinterpret_cast<uintptr_t>(result)); }

  testsupport::TempDir dir_;
  std::unique_ptr<testsupport::ScopedEnv> opener_;
};

TEST_F(ShellTest, AddressesGoToTheOpenerAsTheyAre) {
  const char* address = "https://example.com/u?PB[Q7LS]=1&x='$(id)'";
  EXPECT_GT(Code(ShellExecute(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL)), 32);
  EXPECT_EQ(Recorded(), std::string("1\n") + address + "\n");
}

TEST_F(ShellTest, LocalFilesAreFoundWhateverTheirCase) {
  dir_.write("Web Temp/script.htm", "<html></html>");
  std::string asked = dir_.str() + "/WEB TEMP/Script.HTM";
  EXPECT_GT(Code(ShellExecute(nullptr, nullptr, asked.c_str(), nullptr, nullptr, SW_SHOWNORMAL)), 32);
  EXPECT_EQ(Recorded(), "1\n" + dir_.str() + "/Web Temp/script.htm\n");
}

TEST_F(ShellTest, NamesWithShellCharactersStayOneArgument) {
  dir_.write("a b;$(touch pwned)&.htm", "x");
  std::string asked = dir_.str() + "/a b;$(touch pwned)&.htm";
  EXPECT_GT(Code(ShellExecute(nullptr, "open", "IEXPLORE", ("\"" + asked + "\"").c_str(), nullptr, 1)), 32);
  EXPECT_EQ(Recorded(), "1\n" + asked + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
}

TEST_F(ShellTest, FailuresGiveWindowsCodes) {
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
  EXPECT_FALSE(std::filesystem::exists(dir_ / "opener.sh.log"));
}

TEST_F(ShellTest, HtmlHelpOpensThePageOfATopic) {
  dir_.write("Help/Topics/Intro.htm", "intro");
  dir_.write("Help/index.htm", "start");
  std::string file = dir_.str() + "/help.chm";
  HtmlHelp(nullptr, (file + "::/topics/intro.htm>Main").c_str(), HH_DISPLAY_TOPIC, 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HtmlHelp(nullptr, file.c_str(), HH_DISPLAY_TOPIC, 0);
  EXPECT_EQ(Recorded(), "1\n" + dir_.str() + "/Help/Topics/Intro.htm\n1\n" + dir_.str() + "/Help/index.htm\n");
  HtmlHelp(nullptr, (file + "::/missing.htm").c_str(), HH_DISPLAY_TOPIC, 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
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
