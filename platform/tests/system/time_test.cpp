#include <gtest/gtest.h>
#include <time.h>

#include "platform/kernel.h"
#include "platform/system.h"
#include "testsupport/temp_dir.h"

namespace {

uint64_t Ticks(const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; }
FILETIME FromTicks(uint64_t v) { return FILETIME{DWORD(v), DWORD(v >> 32)}; }

TEST(FileTime, RoundTripsThroughSystemTime) {
  struct Case {
    SYSTEMTIME time;  // year, month, day of week, day, hour, minute, second, ms
    uint64_t ticks;
  };
  const Case cases[] = {
      {{1601, 1, 1, 1, 0, 0, 0, 0}, 0},
      {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ull},
      {{2000, 2, 2, 29, 23, 59, 59, 999}, 125963423999990000ull},
      {{2024, 3, 5, 1, 12, 30, 15, 250}, 133537698152500000ull},
      {{30827, 12, 5, 31, 23, 59, 59, 999}, 0x7FFF35F4F06C58F0ull},
  };
  for (const Case& c : cases) {
    FILETIME fileTime;
    ASSERT_TRUE(SystemTimeToFileTime(&c.time, &fileTime)) << c.time.wYear;
    EXPECT_EQ(Ticks(fileTime), c.ticks) << c.time.wYear;
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&fileTime, &back));
    EXPECT_EQ(0, memcmp(&back, &c.time, sizeof(back))) << c.time.wYear << " weekday " << back.wDayOfWeek;
  }
}

TEST(FileTime, InvalidValuesAreRefused) {
  const SYSTEMTIME invalid[] = {
      {1600, 12, 0, 31, 0, 0, 0, 0}, {2001, 13, 0, 1, 0, 0, 0, 0}, {2001, 0, 0, 1, 0, 0, 0, 0},
      {1900, 2, 0, 29, 0, 0, 0, 0},  {2001, 4, 0, 31, 0, 0, 0, 0}, {2001, 1, 0, 0, 0, 0, 0, 0},
      {2001, 1, 0, 1, 24, 0, 0, 0},  {2001, 1, 0, 1, 0, 60, 0, 0}, {2001, 1, 0, 1, 0, 0, 0, 1000},
  };
  for (const SYSTEMTIME& t : invalid) {
    FILETIME out{1, 1};
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&t, &out)) << t.wYear << "-" << t.wMonth << "-" << t.wDay;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  }
  const FILETIME tooLarge{0, 0x80000000u};
  SYSTEMTIME out;
  EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &out));
}

TEST(FileTime, CompareOrdersByBothHalves) {
  const FILETIME a = FromTicks(5), b = FromTicks(0x100000000ull), c = FromTicks(0x100000001ull);
  EXPECT_EQ(CompareFileTime(&a, &b), -1);
  EXPECT_EQ(CompareFileTime(&c, &b), 1);
  EXPECT_EQ(CompareFileTime(&b, &b), 0);
}

TEST(FileTime, LocalTimeUsesTheZoneOffset) {
  {
    testsupport::ScopedEnv zone("TZ", "XST-2");  // two hours east of UTC, no daylight saving
    tzset();
    const FILETIME utc = FromTicks(133537062152500000ull);
    FILETIME local, back;
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    EXPECT_EQ(Ticks(local) - Ticks(utc), 2ull * 3600 * 10000000);
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(Ticks(back), Ticks(utc));
    const FILETIME zero = FromTicks(0);
    EXPECT_FALSE(LocalFileTimeToFileTime(&zero, &back)) << "before 1601";

    SYSTEMTIME system, localNow;
    GetSystemTime(&system);
    GetLocalTime(&localNow);
    FILETIME systemTicks, localTicks;
    ASSERT_TRUE(SystemTimeToFileTime(&system, &systemTicks));
    ASSERT_TRUE(SystemTimeToFileTime(&localNow, &localTicks));
    const int64_t offsetSeconds = (int64_t(Ticks(localTicks)) - int64_t(Ticks(systemTicks))) / 10000000;
    EXPECT_NEAR(double(offsetSeconds), 7200.0, 2.0);
  }
  tzset();
}

TEST(Clock, SystemTimeMatchesTheHostClock) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const uint64_t seconds = (Ticks(now) - 116444736000000000ull) / 10000000;
  EXPECT_LE(std::llabs(int64_t(seconds) - int64_t(time(nullptr))), 2);
  SYSTEMTIME system;
  GetSystemTime(&system);
  EXPECT_GE(system.wYear, 2024);
}

TEST(Clock, TickCountAdvancesAcrossSleep) {
  const DWORD start = GetTickCount();
  Sleep(30);  // the function under test: NOLINT(test-sleep)
  EXPECT_GE(DWORD(GetTickCount() - start), 30u);
  EXPECT_GE(DWORD(timeGetTime() - start), 30u);
  LARGE_INTEGER frequency, a, b;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  ASSERT_TRUE(QueryPerformanceCounter(&a));
  Sleep(0);  // the function under test: NOLINT(test-sleep)
  ASSERT_TRUE(QueryPerformanceCounter(&b));
  EXPECT_GT(frequency.QuadPart, 0);
  EXPECT_GE(b.QuadPart, a.QuadPart);
}

TEST(Version, ReportsAnNtSystemAndChecksTheRecordSize) {
  OSVERSIONINFO info{};
  EXPECT_FALSE(GetVersionEx(&info));
  info.dwOSVersionInfoSize = sizeof(info);
  ASSERT_TRUE(GetVersionEx(&info));
  EXPECT_EQ(info.dwPlatformId, DWORD(VER_PLATFORM_WIN32_NT));
  EXPECT_GE(info.dwMajorVersion, 5u);
}

TEST(MulDivTest, RoundsAndReportsOverflow) {
  struct Case {
    int number, numerator, denominator, result;
  };
  const Case cases[] = {{10, 3, 4, 8},   {-10, 3, 4, -8},  {10, -3, 4, -8}, {7, 1, 2, 4},
                        {-7, 1, 2, -4},  {5, 1, 0, -1},    {0x7FFFFFFF, 2, 1, -1},
                        {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}, {12, 96, 72, 16}};
  for (const Case& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
        << c.number << "*" << c.numerator << "/" << c.denominator;
}

}  // namespace
