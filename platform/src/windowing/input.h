// Input: mouse and keyboard events from the display (or from tests) turned into window
// messages, capture, focus, activation and mouse tracking.
#pragma once

#include "platform/windowing.h"

namespace platform::windowing {

void InputMouseMove(POINT screen);
// button: 1 left, 2 right, 3 middle. `pressedAt` is when the button moved, on the input
// source's own millisecond clock: a double click is judged by the gap between presses as they
// happened, not as a busy program came to read them.
void InputMouseButton(int button, bool down, DWORD pressedAt);
// The same, happening now on the windowing clock.
void InputMouseButton(int button, bool down);
void InputMouseWheel(int delta);
void InputKey(UINT vk, bool down);
// Characters the keyboard layout cannot give through TranslateMessage (text input of the
// display), in the active code page.
void InputChars(const char* text);
// Ends capture, focus, activation and tracking that point at a window going away.
void InputWindowGone(HWND hwnd);
// WM_MOUSEHOVER for TrackMouseEvent(TME_HOVER) when its time has come.
bool TakeHoverMessage(DWORD thread, MSG& out);
bool HoverPending();
// DefWindowProc: a press on the caption starts moving the top-level window.
void BeginCaptionMove(HWND hwnd, POINT screen);
// Activates a top-level window (WM_NCACTIVATE, WM_ACTIVATE, focus); NULL deactivates.
HWND Activate(HWND top, int how);

}  // namespace platform::windowing
