// Display back-ends: where top-level windows appear and where input comes from.
//
// The headless back-end keeps windows in memory (tests read their pixels and inject input);
// the SDL2 back-end gives each visible top-level window an SDL window, shaped by its region.
// All calls come from the windowing module; the back-end calls the input module back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/windowing.h"

namespace platform::display {

// What the back-end needs to know of a top-level window.
struct WindowState {
  HWND hwnd = nullptr;
  bool visible = false;  // shown and not minimised
  RECT rect{0, 0, 0, 0};  // screen
  std::vector<RECT> shape;  // window coordinates; empty: rectangular
  bool shaped = false;
  bool topmost = false;
  bool popup = false;
  std::string title;
};

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  virtual const char* name() const = 0;
  // A top-level window appeared, moved, changed shape, title or visibility.
  virtual void update(const WindowState& state) = 0;
  virtual void destroyed(HWND hwnd) = 0;
  virtual void raise(HWND hwnd) = 0;
  // New pixels of a top-level window (BGRA, the whole window).
  virtual void present(HWND hwnd, const uint32_t* pixels, int width, int height, ptrdiff_t stride) = 0;
  // Reads pending input and hands it to the input module; called by the thread that runs the display.
  virtual void pump() = 0;
  // How often a waiting message loop must pump (INFINITE: never).
  virtual DWORD pollInterval() const = 0;
  virtual void setCursorImage(HCURSOR cursor) = 0;
  virtual void warpCursor(POINT screen) = 0;
};

std::unique_ptr<DisplayBackend> MakeHeadlessBackend();
// NULL when SDL cannot open a display.
std::unique_ptr<DisplayBackend> MakeSdlBackend();

}  // namespace platform::display

namespace platform::windowing {

// The process's back-end, chosen at first use: LUMORA_DISPLAY=headless or sdl, else SDL when
// $DISPLAY or $WAYLAND_DISPLAY is set and SDL opens it, else headless.
display::DisplayBackend& Display();
// Sends the back-end the current state of a top-level window (any window: its top-level).
void SyncDisplay(HWND hwnd);
void DisplayForget(HWND hwnd);
// Presents every top-level window painted since the last flush.
void FlushDisplay();
// Pumps input when called on the display's thread.
void PumpDisplay();
DWORD DisplayPollInterval();

}  // namespace platform::windowing
