// Windowing clock with a test override.
#include "clock.h"

#include <atomic>

#include "message_queue.h"
#include "platform/system.h"
#include "platform/testing.h"

namespace platform::windowing {
namespace {
std::atomic<bool> testClock{false};
std::atomic<DWORD> testNow{0};
}  // namespace

DWORD TickNow() { return testClock.load() ? testNow.load() : GetTickCount(); }

bool TestClockActive() { return testClock.load(); }

}  // namespace platform::windowing

using namespace platform::windowing;

extern "C" void PlatformUseTestClock(BOOL on) {
  if (on && !testClock.load()) testNow.store(GetTickCount());
  testClock.store(on != FALSE);
  WakeAllQueues();
}

extern "C" void PlatformAdvanceTestClock(DWORD milliseconds) {
  testNow.fetch_add(milliseconds);
  WakeAllQueues();
}

extern "C" DWORD PlatformGetTickCount(void) { return TickNow(); }
