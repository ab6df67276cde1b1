// Starting a helper program by argument vector (never through a shell), without a window and
// without waiting, and reading how it ended.
#pragma once

#include "platform/sync.h"
#include "platform/types.h"

PLATFORM_BEGIN_C
// Starts `program` (a path as the file functions take it) with `argv` (argv[0] first, NULL
// at the end) in the current directory. Returns a process id above 0, or 0 with the last
// error set when it cannot start.
DWORD PlatformStartProcess(LPCSTR program, const LPCSTR* argv);
// Waits at most `milliseconds` of the windowing clock (the test clock while it is on) for the
// process to end. Its exit code (a signal gives 128 + the signal), or STILL_ACTIVE while it
// runs; STILL_ACTIVE also for an unknown id.
DWORD PlatformWaitProcess(DWORD id, DWORD milliseconds);
// Ends a process that still runs and collects it.
BOOL PlatformEndProcess(DWORD id);
PLATFORM_END_C
