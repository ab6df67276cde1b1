// The flat vertical scroll bar of the panels' drop lists.
#pragma once

#include "platform/windowing.h"

// Makes the list's bars flat with range 0..max; the vertical bar shows only when max > 0.
// FALSE when flat bars cannot be made (the list keeps its normal bar).
BOOL InitFlatScrollBar(HWND* list, int max);
