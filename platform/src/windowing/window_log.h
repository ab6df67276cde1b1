// The window log: with LUMORA_WINDOW_LOG naming a file, one line per top-level window event is
// appended to it, written at once, so outside tools can wait on what a window did:
//   <monotonic seconds> <pid> <shown|moved|painted|hidden|destroyed> <window> <x> <y> <w> <h> <title>
// "moved" also stands for a new title of a shown window.
#pragma once

#include "display/display_backend.h"

namespace platform::windowing {

void LogWindowState(const display::WindowState& state);
void LogWindowPainted(HWND hwnd);
void LogWindowGone(HWND hwnd);

}  // namespace platform::windowing
