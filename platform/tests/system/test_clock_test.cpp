#include <gtest/gtest.h>

#include "platform/system.h"
#include "platform/testing.h"

namespace {

TEST(TestClock, TickCountFollowsTheTestClockAndReturnsToRealTime) {
  PlatformUseTestClock(TRUE);
  DWORD start = GetTickCount();
  Sleep(20);  // real time passes: NOLINT(test-sleep)
  EXPECT_EQ(GetTickCount(), start) << "a stopped clock does not move by itself";
  PlatformAdvanceTestClock(1500);
  EXPECT_EQ(GetTickCount(), start + 1500);
  EXPECT_EQ(timeGetTime(), start + 1500);
  EXPECT_EQ(PlatformGetTickCount(), start + 1500);
  PlatformUseTestClock(FALSE);
  DWORD before = GetTickCount();
  Sleep(20);  // the function under test: NOLINT(test-sleep)
  EXPECT_GE(GetTickCount() - before, 20u);
}

}  // namespace
