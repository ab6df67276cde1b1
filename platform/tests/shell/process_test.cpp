// Helper programs by argument vector: exit codes, arguments that stay whole, the bounded wait
// on the test clock and ending a program that runs on.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/process.h"
#include "platform/testing.h"
#include "testsupport/temp_dir.h"

namespace {

TEST(Process, ExitCodesAreReadAfterTheEnd) {
  const char* ok[] = {"true", nullptr};
  const char* bad[] = {"false", nullptr};
  DWORD first = PlatformStartProcess("/bin/true", ok);
  DWORD second = PlatformStartProcess("/bin/false", bad);
  ASSERT_GT(first, 0u);
  ASSERT_GT(second, 0u);
  EXPECT_EQ(PlatformWaitProcess(first, 60000), 0u);
  EXPECT_EQ(PlatformWaitProcess(second, 60000), 1u);
  EXPECT_EQ(PlatformWaitProcess(first, 0), 0u);  // collected once, read again
}

TEST(Process, ArgumentsWithShellCharactersStayWhole) {
  testsupport::TempDir dir;
  std::string target = dir.str() + "/a b;$(touch pwned)&";
  const char* argv[] = {"touch", target.c_str(), nullptr};
  DWORD id = PlatformStartProcess("/usr/bin/touch", argv);
  ASSERT_GT(id, 0u);
  EXPECT_EQ(PlatformWaitProcess(id, 60000), 0u);
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(Process, AMissingProgramDoesNotStart) {
  const char* argv[] = {"nothing", nullptr};
  EXPECT_EQ(PlatformStartProcess("/nonexistent/nothing", argv), 0u);
  EXPECT_EQ(PlatformWaitProcess(0, 0), static_cast<DWORD>(STILL_ACTIVE));
}

TEST(Process, TheWaitFollowsTheTestClockAndARunningProgramIsEnded) {
  const char* argv[] = {"sleep", "600", nullptr};
  DWORD id = PlatformStartProcess("/bin/sleep", argv);
  ASSERT_GT(id, 0u);
  PlatformUseTestClock(TRUE);
  std::atomic<bool> done{false};
  std::thread clock([&] {
    while (!done) {
      PlatformAdvanceTestClock(100);
      std::this_thread::yield();
    }
  });
  EXPECT_EQ(PlatformWaitProcess(id, 500), static_cast<DWORD>(STILL_ACTIVE));
  done = true;
  clock.join();
  PlatformUseTestClock(FALSE);
  EXPECT_TRUE(PlatformEndProcess(id));
  EXPECT_EQ(PlatformWaitProcess(id, 0), 128u + 9u);
  EXPECT_FALSE(PlatformEndProcess(id));
}

}  // namespace
