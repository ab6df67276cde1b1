// Between the window table and the display back-end: what top-level windows look like, and
// when their pixels go out.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "display/display_backend.h"
#include "platform/sync.h"
#include "window_log.h"
#include "window_manager.h"

namespace platform::windowing {
namespace {

std::unique_ptr<display::DisplayBackend> Choose() {
  const char* wanted = std::getenv("LUMORA_DISPLAY");
  bool headless = wanted && std::strcmp(wanted, "headless") == 0;
  bool sdl = wanted && std::strcmp(wanted, "sdl") == 0;
  bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!headless && (sdl || hasDisplay)) {
    if (auto backend = display::MakeSdlBackend()) return backend;
  }
  return display::MakeHeadlessBackend();
}

display::WindowState StateOf(const Window* w) {
  display::WindowState s;
  s.hwnd = w->handle;
  s.visible = (w->style & WS_VISIBLE) && !w->minimized && !w->destroying;
  s.rect = w->rect;
  if (w->windowRegion) {
    s.shaped = true;
    s.shape = w->windowRegion->rects();
  }
  s.topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
  s.popup = (w->style & WS_POPUP) != 0;
  s.title = w->text;
  return s;
}

}  // namespace

display::DisplayBackend& Display() {
  static std::once_flag once;
  static display::DisplayBackend* backend = nullptr;
  std::call_once(once, [] { backend = Choose().release(); });
  return *backend;
}

void SyncDisplay(HWND hwnd) {
  display::WindowState state;
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return;
    w = TopLevelOf(w);
    state = StateOf(w);
    w->backingDirty = true;
  }
  LogWindowState(state);
  Display().update(state);
}

void DisplayForget(HWND hwnd) {
  LogWindowGone(hwnd);
  Display().destroyed(hwnd);
}

void FlushDisplay() {
  struct Frame {
    HWND hwnd;
    std::shared_ptr<gdi::Bitmap> bitmap;
  };
  std::vector<Frame> frames;
  {
    auto lock = Lock();
    for (Window* top : Manager().topLevels) {
      if (!top->backingDirty || !top->backing) continue;
      top->backingDirty = false;
      if (top->style & WS_VISIBLE) frames.push_back({top->handle, top->backing});
    }
  }
  for (const Frame& f : frames) {
    const gdi::Surface& s = f.bitmap->surface();
    Display().present(f.hwnd, reinterpret_cast<const uint32_t*>(s.bits), s.width, s.height, s.stride);
    LogWindowPainted(f.hwnd);
  }
  if (!frames.empty()) PumpDisplay();
}

void PumpDisplay() { Display().pump(); }

DWORD DisplayPollInterval() { return Display().pollInterval(); }

}  // namespace platform::windowing
