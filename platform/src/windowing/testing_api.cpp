// Test hooks: injected input, window pixels, PNG dumps and display-mode changes.
#include <cstring>

#include "display/display_backend.h"
#include "input.h"
#include "platform/testing.h"
#include "png_writer.h"
#include "window_manager.h"

using namespace platform::windowing;

namespace {

// The window's area in its top-level backing bitmap.
bool WindowArea(HWND hwnd, bool whole, std::shared_ptr<platform::gdi::Bitmap>& bitmap, RECT& area) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w) return false;
  Window* top = TopLevelOf(w);
  if (!top->backing) return false;
  bitmap = top->backing;
  POINT o = OffsetInTopLevel(w, !whole);
  int width = whole ? w->rect.right - w->rect.left : w->client.right - w->client.left;
  int height = whole ? w->rect.bottom - w->rect.top : w->client.bottom - w->client.top;
  area = {o.x, o.y, o.x + width, o.y + height};
  return true;
}

}  // namespace

extern "C" {

void PlatformInjectMouseMove(int x, int y) { InputMouseMove({x, y}); }
void PlatformInjectMouseButton(int button, BOOL down) { InputMouseButton(button, down != FALSE); }
void PlatformInjectClick(int x, int y, int button) {
  InputMouseMove({x, y});
  InputMouseButton(button, true);
  InputMouseButton(button, false);
}
void PlatformInjectMouseWheel(int delta) { InputMouseWheel(delta); }
void PlatformInjectKey(UINT virtualKey, BOOL down) { InputKey(virtualKey, down != FALSE); }
void PlatformInjectChars(LPCSTR text) { InputChars(text); }

BOOL PlatformGetWindowPixels(HWND hwnd, BOOL wholeWindow, DWORD* pixels, UINT capacity, int* width, int* height) {
  std::shared_ptr<platform::gdi::Bitmap> bitmap;
  RECT area;
  if (!WindowArea(hwnd, wholeWindow != FALSE, bitmap, area)) return FALSE;
  int w = area.right - area.left, h = area.bottom - area.top;
  if (width) *width = w;
  if (height) *height = h;
  if (!pixels) return TRUE;
  if (static_cast<size_t>(capacity) < static_cast<size_t>(w) * h) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const platform::gdi::Surface& s = bitmap->surface();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int sx = area.left + x, sy = area.top + y;
      pixels[static_cast<size_t>(y) * w + x] = s.contains(sx, sy) ? (s.at(sx, sy) & 0x00FFFFFF) : 0;
    }
  return TRUE;
}

COLORREF PlatformGetWindowPixel(HWND hwnd, int x, int y) {
  std::shared_ptr<platform::gdi::Bitmap> bitmap;
  RECT area;
  if (!WindowArea(hwnd, false, bitmap, area)) return CLR_INVALID;
  int sx = area.left + x, sy = area.top + y;
  const platform::gdi::Surface& s = bitmap->surface();
  if (x < 0 || y < 0 || sx >= area.right || sy >= area.bottom || !s.contains(sx, sy)) return CLR_INVALID;
  return platform::gdi::ColorFromPixel(s.at(sx, sy));
}

BOOL PlatformWriteWindowPng(HWND hwnd, BOOL wholeWindow, LPCSTR path) {
  int w = 0, h = 0;
  if (!path || !PlatformGetWindowPixels(hwnd, wholeWindow, nullptr, 0, &w, &h) || w <= 0 || h <= 0) return FALSE;
  std::vector<DWORD> pixels(static_cast<size_t>(w) * h);
  if (!PlatformGetWindowPixels(hwnd, wholeWindow, pixels.data(), static_cast<UINT>(pixels.size()), &w, &h)) return FALSE;
  return PlatformWritePng(path, pixels.data(), w, h, w * 4);
}

BOOL PlatformWritePng(LPCSTR path, const void* bgra, int width, int height, int stride) {
  if (!path || !bgra || width <= 0 || height <= 0 || stride < width * 4) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto png = EncodePng(static_cast<const uint8_t*>(bgra), width, height, stride);
  if (!WritePngFile(path, png)) {
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  return TRUE;
}

LPCSTR PlatformDisplayName(void) { return Display().name(); }

void PlatformChangeDisplayMode(int width, int height, int bitsPerPixel) {
  PlatformSetDisplayMetrics(width, height, bitsPerPixel, 0);
  std::vector<HWND> tops;
  {
    auto lock = Lock();
    for (Window* w : Manager().topLevels) tops.push_back(w->handle);
  }
  for (HWND top : tops)
    SendMessage(top, WM_DISPLAYCHANGE, static_cast<WPARAM>(bitsPerPixel), MAKELPARAM(width, height));
}

}  // extern "C"
