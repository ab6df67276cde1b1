// Helpers the content and child window procedures share for the messages they route.
#pragma once

#include "platform/windowing.h"

namespace skinframe {

// Hands a mouse message to a tooltip (TTM_RELAYEVENT); nothing without a tooltip.
void RelayToTooltip(HWND tooltip, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The signed 16-bit halves of a message's mouse position.
inline short LowSigned(LPARAM value) { return static_cast<short>(value & 0xFFFF); }
inline short HighSigned(LPARAM value) { return static_cast<short>((value >> 16) & 0xFFFF); }

}  // namespace skinframe
