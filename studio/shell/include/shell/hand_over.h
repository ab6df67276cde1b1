// The block a second start hands to the running studio by WM_COPYDATA: a file name as text.
#pragma once

#include <cstddef>

#include "platform/windowing.h"

inline constexpr size_t kHandOverSize = 256;

// The text of a hand-over block into `line`: only this studio's (dwData 0, at most
// kHandOverSize bytes, with data); false for anything else. The text ends at its first NUL or
// at the block's end, whichever comes first.
bool HandOverText(const COPYDATASTRUCT* data, char (&line)[kHandOverSize + 1]);
