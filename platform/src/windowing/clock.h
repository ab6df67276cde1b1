// The windowing clock: message times, timers and double clicks. Tests can replace it with a
// clock that moves only when told (PlatformUseTestClock / PlatformAdvanceTestClock).
#pragma once

#include "platform/types.h"

namespace platform::windowing {

DWORD TickNow();
bool TestClockActive();

}  // namespace platform::windowing
