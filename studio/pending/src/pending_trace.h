// One debug line per call of a function that is not built yet.
#pragma once

#include "shell/messages.h"

#define PENDING(format, ...) DebugTrace("pending %s" format, __func__ __VA_OPT__(, ) __VA_ARGS__)
