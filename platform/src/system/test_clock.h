// A tick clock that tests can stop and move by hand. While it runs, GetTickCount, timeGetTime
// and everything timed by them (timers, message times, double clicks) follow it.
#pragma once

#include "platform/types.h"

namespace platform {

void SetTestClock(bool on);
void AdvanceTestClock(DWORD milliseconds);
bool TestClockOn();

}  // namespace platform
