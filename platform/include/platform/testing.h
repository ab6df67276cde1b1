// Test and diagnostic hooks of the windowing layer (not Win32): a clock that moves only when
// told, input injected as if from the display, and reading what windows show.
#pragma once

#include "platform/windowing.h"

PLATFORM_BEGIN_C

// Timers, message times and double clicks follow a test clock while it is on; it starts at
// the current tick count and moves only by PlatformAdvanceTestClock.
void PlatformUseTestClock(BOOL on);
void PlatformAdvanceTestClock(DWORD milliseconds);
// The windowing clock (the test clock while it is on, else GetTickCount).
DWORD PlatformGetTickCount(void);
// Whether the test clock is on: threads that wait for the clock to move look at it often then.
BOOL PlatformTestClockOn(void);

// Input as the display delivers it, in screen coordinates. Buttons: 1 left, 2 right, 3 middle.
// Messages are queued for the windows' threads; pump them with PeekMessage/DispatchMessage.
void PlatformInjectMouseMove(int x, int y);
void PlatformInjectMouseButton(int button, BOOL down);
// Move to (x, y), press and release.
void PlatformInjectClick(int x, int y, int button);
void PlatformInjectMouseWheel(int delta);
void PlatformInjectKey(UINT virtualKey, BOOL down);
// Text the keyboard layout cannot type (WM_CHAR per byte, in the active code page).
void PlatformInjectChars(LPCSTR text);
// Files dropped at a screen point: WM_DROPFILES to the window there that accepts files.
BOOL PlatformInjectDropFiles(int x, int y, const LPCSTR* paths, UINT count);

// The pixels a window shows (its top-level window's backing surface, cut to the window;
// wholeWindow FALSE: the client area) as 0x00RRGGBB rows, top row first. With pixels NULL
// only the size is returned. FALSE for an unknown window or a short buffer.
BOOL PlatformGetWindowPixels(HWND hwnd, BOOL wholeWindow, DWORD* pixels, UINT capacity, int* width, int* height);
// One client pixel as a COLORREF; CLR_INVALID outside the window.
COLORREF PlatformGetWindowPixel(HWND hwnd, int x, int y);
// Writes a window (as PlatformGetWindowPixels) to a PNG file.
BOOL PlatformWriteWindowPng(HWND hwnd, BOOL wholeWindow, LPCSTR path);
// Writes 32-bit BGRA rows (alpha ignored) to a PNG file.
BOOL PlatformWritePng(LPCSTR path, const void* bgra, int width, int height, int stride);

// The task allocator grants `allocations` more blocks and then fails until called with -1
// (no limit, the start state).
void PlatformLimitTaskAllocations(int allocations);

// Drop targets registered now (RegisterDragDrop not yet revoked) and objects held by
// CoLockObjectExternal now.
UINT PlatformDropTargetCount(void);
UINT PlatformExternalLockCount(void);

// "headless" or "sdl".
LPCSTR PlatformDisplayName(void);
// Changes the display mode and tells every top-level window with WM_DISPLAYCHANGE.
void PlatformChangeDisplayMode(int width, int height, int bitsPerPixel);

PLATFORM_END_C
