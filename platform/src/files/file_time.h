// FILETIME (100 ns intervals since 1601-01-01 UTC) and host times.
#pragma once

#include <time.h>

#include "platform/types.h"

namespace platform {

FILETIME FileTimeFromTimespec(const timespec& time);
timespec TimespecFromFileTime(const FILETIME& time);

}  // namespace platform
