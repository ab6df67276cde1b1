// The headless display: windows live only in memory. Tests inject input and read pixels
// through testing.h.
#include <cstdio>
#include <cstdlib>

#include "display_backend.h"
#include "platform/gdi.h"

namespace platform::display {
namespace {

class HeadlessBackend : public DisplayBackend {
 public:
  HeadlessBackend() {
    // LUMORA_SCREEN=WIDTHxHEIGHT sets the screen size of a headless run.
    if (const char* screen = std::getenv("LUMORA_SCREEN")) {
      int w = 0, h = 0;
      if (std::sscanf(screen, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 16384 && h <= 16384)
        PlatformSetDisplayMetrics(w, h, 0, 0);
    }
  }
  const char* name() const override { return "headless"; }
  void update(const WindowState&) override {}
  void destroyed(HWND) override {}
  void raise(HWND) override {}
  void present(HWND, const uint32_t*, int, int, ptrdiff_t) override {}
  void pump() override {}
  DWORD pollInterval() const override { return 0xFFFFFFFF; }
  void setCursorImage(HCURSOR) override {}
  void warpCursor(POINT) override {}
};

}  // namespace

std::unique_ptr<DisplayBackend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace platform::display
