// Device contexts: the drawing state and the target surface of every drawing call.
//
// Coordinates: logical -> device by the window/viewport origins (MM_TEXT: a translation);
// device -> surface by the DC's origin on its target (a window's place in its backing store).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "bitmap.h"
#include "brush.h"
#include "gdi_object.h"
#include "region.h"
#include "surface.h"

namespace platform::gdi {

// The state SaveDC keeps and RestoreDC brings back.
struct DcState {
  std::shared_ptr<GdiObject> brush;
  std::shared_ptr<GdiObject> pen;
  std::shared_ptr<GdiObject> font;  // a font object of the text module (OBJ_FONT), or empty
  std::shared_ptr<Bitmap> bitmap;   // memory DCs: the selected bitmap
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = 0;  // TA_* flags, read and written by the text module
  int textCharExtra = 0;
  POINT position{0, 0};  // current position (logical)
  POINT viewportOrg{0, 0};
  POINT windowOrg{0, 0};
  POINT brushOrg{0, 0};
  int mapMode = MM_TEXT;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  int polyFillMode = ALTERNATE;
  COLORREF dcBrushColor = RGB(255, 255, 255);
  COLORREF dcPenColor = RGB(0, 0, 0);
  std::optional<Region> clip;  // device coordinates; empty optional: no clip region
};

// What a DC draws on: the target's pixels, where device (0, 0) lies on them and the area the
// DC may touch (in device coordinates; empty optional: the whole target).
struct DcTarget {
  std::shared_ptr<Bitmap> bitmap;
  POINT origin{0, 0};
  std::optional<Region> visible;
  HWND hwnd = nullptr;
};

class DeviceContext : public GdiObject {
 public:
  DeviceContext(DcTarget target, bool memory);
  ~DeviceContext() override;

  DWORD objectType() const override { return memory_ ? OBJ_MEMDC : OBJ_DC; }
  bool memory() const { return memory_; }
  HWND hwnd() const { return target_.hwnd; }

  DcState& state() { return state_; }
  const DcState& state() const { return state_; }
  int save();
  bool restore(int level);

  // The bitmap drawn on (the selected bitmap of a memory DC, else the target's).
  Bitmap* bitmap() const;
  // Pixels to draw on; pulls a DIB section's memory first. Call markDirty() after writing.
  const Surface* surface();
  void markDirty();
  // Writes pixels drawn since surface() back into a DIB section's memory.
  void flush();

  // Logical <-> device <-> surface.
  POINT toDevice(POINT logical) const;
  POINT toLogical(POINT device) const;
  POINT toSurface(POINT logical) const;
  RECT toSurface(const RECT& logical) const;
  POINT surfaceOrigin() const;  // surface position of logical (0, 0)

  // The clip in surface coordinates: target area, visible region and clip region together.
  const Region& clip();
  void clipChanged() { clipValid_ = false; }

  // Selects a bitmap/brush/pen/font; returns the previous one (NULL on failure).
  HGDIOBJ select(const std::shared_ptr<GdiObject>& object);
  // Replaces the target (windowing: a window moved or its backing store was replaced).
  void retarget(DcTarget target);

 private:
  void holdSelection(std::shared_ptr<GdiObject>& slot, const std::shared_ptr<GdiObject>& object);
  DcTarget target_;
  bool memory_;
  DcState state_;
  std::vector<DcState> saved_;
  Region clipCache_;
  bool clipValid_ = false;
  bool dirty_ = false;
};

std::shared_ptr<DeviceContext> LookupDC(HDC hdc);

// A new DC drawing on target, registered; windowing makes window DCs with it.
HDC CreateTargetDC(DcTarget target);
// Windowing answers GetDC/GetWindowDC for windows (wholeWindow: GetWindowDC) and hears of
// ReleaseDC; without hooks only the screen (hwnd NULL) has a DC.
struct WindowDcHooks {
  HDC (*getDC)(HWND hwnd, bool wholeWindow) = nullptr;
  void (*released)(HWND hwnd, HDC hdc) = nullptr;
};
void SetWindowDcHooks(const WindowDcHooks& hooks);
// The display's size, depth and DPI (PlatformSetDisplayMetrics).
struct DisplayMetrics {
  int width, height, bitsPerPixel, dpi;
};
DisplayMetrics CurrentDisplayMetrics();
// Screen-size 32-bit bitmap standing in for the display until windows composite themselves.
std::shared_ptr<Bitmap> ScreenBitmap();

// Pixel helpers for the text module; x, y and rect are logical coordinates, drawing is
// clipped and never touches pixels outside the surface.
// Blends an 8-bit coverage mask (255 = fully covered) in colour onto the DC's surface.
void BlendCoverageMask(DeviceContext& dc, int x, int y, const uint8_t* mask, int w, int h, int pitch,
                       COLORREF color);
// Fills a rectangle with a solid colour (opaque text background).
void FillSolidRect(DeviceContext& dc, const RECT& rect, COLORREF color);

}  // namespace platform::gdi
