// Windowing clock: the platform tick clock, which tests can replace
// (PlatformUseTestClock / PlatformAdvanceTestClock); queues wake when it moves.
#include "clock.h"

#include "message_queue.h"
#include "platform/system.h"
#include "platform/testing.h"
#include "system/test_clock.h"

namespace platform::windowing {

DWORD TickNow() { return GetTickCount(); }

bool TestClockActive() { return platform::TestClockOn(); }

}  // namespace platform::windowing

using namespace platform::windowing;

extern "C" void PlatformUseTestClock(BOOL on) {
  platform::SetTestClock(on != FALSE);
  WakeAllQueues();
}

extern "C" void PlatformAdvanceTestClock(DWORD milliseconds) {
  platform::AdvanceTestClock(milliseconds);
  WakeAllQueues();
}

extern "C" DWORD PlatformGetTickCount(void) { return TickNow(); }

extern "C" BOOL PlatformTestClockOn(void) { return TestClockActive() ? TRUE : FALSE; }
