// Tick counts, sleeping and the performance counter, all on the monotonic clock.
#include <sched.h>
#include <time.h>

#include <atomic>
#include <cerrno>

#include "platform/system.h"
#include "test_clock.h"

namespace {

uint64_t MonotonicNanoseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

DWORD RealTickCount() { return static_cast<DWORD>(MonotonicNanoseconds() / 1000000u); }

std::atomic<bool> testClockOn{false};
std::atomic<DWORD> testClockNow{0};

}  // namespace

namespace platform {

void SetTestClock(bool on) {
  if (on && !testClockOn.load()) testClockNow.store(RealTickCount());
  testClockOn.store(on);
}

void AdvanceTestClock(DWORD milliseconds) { testClockNow.fetch_add(milliseconds); }

bool TestClockOn() { return testClockOn.load(); }

}  // namespace platform

extern "C" DWORD GetTickCount(void) { return testClockOn.load() ? testClockNow.load() : RealTickCount(); }

extern "C" DWORD timeGetTime(void) { return GetTickCount(); }

extern "C" void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  timespec remaining{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
  }
}

extern "C" BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) return FALSE;
  count->QuadPart = static_cast<LONGLONG>(MonotonicNanoseconds());
  return TRUE;
}

extern "C" BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) return FALSE;
  frequency->QuadPart = 1000000000;
  return TRUE;
}
