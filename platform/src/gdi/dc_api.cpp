// Device context functions: creation, state, coordinates and clipping.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>

#include "device_context.h"
#include "platform/kernel.h"
#include "stock_objects.h"

namespace platform::gdi {
namespace {

struct Display {
  std::mutex lock;
  DisplayMetrics metrics{1024, 768, 0, 96};
  std::shared_ptr<Bitmap> screen;
  WindowDcHooks hooks;
};

Display& display() {
  static Display* instance = new Display;
  return *instance;
}

int DefaultBitsPerPixel() {
  const char* value = std::getenv("LUMORA_DISPLAY_BPP");
  int bpp = value ? std::atoi(value) : 0;
  return bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32 ? bpp : 32;
}

}  // namespace

DisplayMetrics CurrentDisplayMetrics() {
  Display& d = display();
  std::lock_guard guard(d.lock);
  if (d.metrics.bitsPerPixel == 0) d.metrics.bitsPerPixel = DefaultBitsPerPixel();
  return d.metrics;
}

std::shared_ptr<Bitmap> ScreenBitmap() {
  DisplayMetrics m = CurrentDisplayMetrics();
  Display& d = display();
  std::lock_guard guard(d.lock);
  if (!d.screen || d.screen->width() != m.width || d.screen->height() != m.height)
    d.screen = Bitmap::createDevice(m.width, m.height, 32);
  return d.screen;
}

void SetWindowDcHooks(const WindowDcHooks& hooks) {
  Display& d = display();
  std::lock_guard guard(d.lock);
  d.hooks = hooks;
}

}  // namespace platform::gdi

using namespace platform::gdi;

namespace {

std::shared_ptr<DeviceContext> DcOrError(HDC hdc) {
  auto dc = LookupDC(hdc);
  if (!dc) SetLastError(ERROR_INVALID_HANDLE);
  return dc;
}

WindowDcHooks Hooks() {
  Display& d = display();
  std::lock_guard guard(d.lock);
  return d.hooks;
}

HDC ScreenDC() {
  DcTarget target;
  target.bitmap = ScreenBitmap();
  return CreateTargetDC(std::move(target));
}

HDC WindowDC(HWND hwnd, bool wholeWindow) {
  if (!hwnd) return ScreenDC();
  WindowDcHooks hooks = Hooks();
  if (!hooks.getDC) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return hooks.getDC(hwnd, wholeWindow);
}

// The area a DC may draw on, in device coordinates, when it has no clip region.
Region DeviceArea(DeviceContext& dc) {
  Region area = dc.clip();
  POINT origin = dc.toSurface(dc.toLogical({0, 0}));
  area.offset(-origin.x, -origin.y);
  return area;
}

RECT LogicalRectToDevice(DeviceContext& dc, int left, int top, int right, int bottom) {
  POINT a = dc.toDevice({left, top}), b = dc.toDevice({right, bottom});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

int ClipResult(DeviceContext& dc) {
  dc.clipChanged();
  return dc.state().clip ? dc.state().clip->complexity() : SIMPLEREGION;
}

}  // namespace

extern "C" {

void PlatformSetDisplayMetrics(int width, int height, int bitsPerPixel, int dpi) {
  Display& d = display();
  std::lock_guard guard(d.lock);
  if (width > 0) d.metrics.width = width;
  if (height > 0) d.metrics.height = height;
  if (bitsPerPixel > 0) d.metrics.bitsPerPixel = bitsPerPixel;
  if (dpi > 0) d.metrics.dpi = dpi;
}

HDC GetDC(HWND hwnd) { return WindowDC(hwnd, false); }

HDC GetWindowDC(HWND hwnd) { return WindowDC(hwnd, true); }

int ReleaseDC(HWND hwnd, HDC hdc) {
  auto dc = LookupDC(hdc);
  if (!dc || dc->memory()) return 0;
  dc->flush();
  WindowDcHooks hooks = Hooks();
  if (hooks.released && hwnd) hooks.released(hwnd, hdc);
  ForgetGdiObject(hdc);
  return 1;
}

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR, const void*) {
  const char* name = driver ? driver : device;
  if (!name || strcasecmp(name, "DISPLAY") != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return ScreenDC();
}

HDC CreateCompatibleDC(HDC hdc) {
  if (hdc && !LookupDC(hdc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return static_cast<HDC>(RegisterGdiObject(std::make_shared<DeviceContext>(DcTarget{}, true)));
}

BOOL DeleteDC(HDC hdc) {
  auto dc = DcOrError(hdc);
  if (!dc) return FALSE;
  dc->flush();
  return ForgetGdiObject(hdc);
}

int SaveDC(HDC hdc) {
  auto dc = DcOrError(hdc);
  return dc ? dc->save() : 0;
}

BOOL RestoreDC(HDC hdc, int savedDC) {
  auto dc = DcOrError(hdc);
  return dc && dc->restore(savedDC);
}

int GetDeviceCaps(HDC hdc, int index) {
  if (!DcOrError(hdc)) return 0;
  DisplayMetrics m = CurrentDisplayMetrics();
  struct Cap {
    int index;
    int value;
  };
  const Cap caps[] = {
      {DRIVERVERSION, 0x4000},
      {TECHNOLOGY, DT_RASDISPLAY},
      {HORZSIZE, m.width * 254 / (m.dpi * 10)},
      {VERTSIZE, m.height * 254 / (m.dpi * 10)},
      {HORZRES, m.width},
      {VERTRES, m.height},
      {DESKTOPHORZRES, m.width},
      {DESKTOPVERTRES, m.height},
      {BITSPIXEL, m.bitsPerPixel},
      {PLANES, 1},
      {NUMBRUSHES, -1},
      {NUMPENS, -1},
      {NUMFONTS, 0},
      {NUMCOLORS, m.bitsPerPixel <= 8 ? 1 << m.bitsPerPixel : -1},
      {RASTERCAPS, RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB},
      {LOGPIXELSX, m.dpi},
      {LOGPIXELSY, m.dpi},
      {SIZEPALETTE, m.bitsPerPixel <= 8 ? 1 << m.bitsPerPixel : 0},
      {COLORRES, m.bitsPerPixel <= 8 ? 18 : 24},
  };
  for (const Cap& cap : caps)
    if (cap.index == index) return cap.value;
  return 0;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  auto dc = DcOrError(hdc);
  auto found = LookupGdiObject(object);
  if (!dc || !found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (found->objectType() == OBJ_REGION) {
    int result = SelectClipRgn(hdc, static_cast<HRGN>(object));
    return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(result == ERROR ? -1 : result));
  }
  HGDIOBJ previous = dc->select(found);
  if (!previous) SetLastError(ERROR_INVALID_PARAMETER);
  return previous;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT objectType) {
  auto dc = DcOrError(hdc);
  if (!dc) return nullptr;
  const DcState& s = dc->state();
  std::shared_ptr<GdiObject> object;
  switch (objectType) {
    case OBJ_BRUSH: object = s.brush; break;
    case OBJ_PEN: object = s.pen; break;
    case OBJ_FONT: object = s.font; break;
    case OBJ_BITMAP:
      if (dc->memory()) object = s.bitmap;
      else if (Bitmap* b = dc->bitmap()) return b->handle;
      break;
    default: break;
  }
  return object ? object->handle : nullptr;
}

int GetMapMode(HDC hdc) {
  auto dc = DcOrError(hdc);
  return dc ? dc->state().mapMode : 0;
}

int SetMapMode(HDC hdc, int mode) {
  auto dc = DcOrError(hdc);
  if (!dc) return 0;
  if (mode != MM_TEXT) {  // only the pixel mapping is supported
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  int previous = dc->state().mapMode;
  dc->state().mapMode = mode;
  return previous;
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
  auto dc = DcOrError(hdc);
  if (!dc || (!points && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = dc->toLogical(points[i]);
  return TRUE;
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
  auto dc = DcOrError(hdc);
  if (!dc || (!points && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = dc->toDevice(points[i]);
  return TRUE;
}

static BOOL SetOrigin(HDC hdc, POINT DcState::*field, int x, int y, LPPOINT old, bool relative) {
  auto dc = DcOrError(hdc);
  if (!dc) return FALSE;
  POINT& origin = dc->state().*field;
  if (old) *old = origin;
  origin = relative ? POINT{origin.x + x, origin.y + y} : POINT{x, y};
  return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return SetOrigin(hdc, &DcState::viewportOrg, x, y, old, false);
}
BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return SetOrigin(hdc, &DcState::viewportOrg, x, y, old, true);
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) { return SetOrigin(hdc, &DcState::windowOrg, x, y, old, false); }
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) { return SetOrigin(hdc, &DcState::brushOrg, x, y, old, false); }

BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) {
  auto dc = DcOrError(hdc);
  if (!dc || !origin) return FALSE;
  *origin = dc->state().viewportOrg;
  return TRUE;
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin) {
  auto dc = DcOrError(hdc);
  if (!dc || !origin) return FALSE;
  *origin = dc->state().windowOrg;
  return TRUE;
}

int ExtSelectClipRgn(HDC hdc, HRGN region, int mode) {
  auto dc = DcOrError(hdc);
  if (!dc) return ERROR;
  auto& clip = dc->state().clip;
  if (!region) {
    if (mode != RGN_COPY) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return ERROR;
    }
    clip.reset();
    return ClipResult(*dc);
  }
  auto source = LookupRegion(region);
  if (!source || mode < RGN_AND || mode > RGN_COPY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  if (mode == RGN_COPY) clip = source->region;
  else clip = Region::combine(clip ? *clip : DeviceArea(*dc), source->region, mode);
  return ClipResult(*dc);
}

int SelectClipRgn(HDC hdc, HRGN region) { return ExtSelectClipRgn(hdc, region, RGN_COPY); }

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = DcOrError(hdc);
  if (!dc) return ERROR;
  auto& clip = dc->state().clip;
  Region current = clip ? *clip : DeviceArea(*dc);
  current.intersect(LogicalRectToDevice(*dc, left, top, right, bottom));
  clip = std::move(current);
  return ClipResult(*dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = DcOrError(hdc);
  if (!dc) return ERROR;
  auto& clip = dc->state().clip;
  Region current = clip ? *clip : DeviceArea(*dc);
  current.subtract(LogicalRectToDevice(*dc, left, top, right, bottom));
  clip = std::move(current);
  return ClipResult(*dc);
}

int OffsetClipRgn(HDC hdc, int x, int y) {
  auto dc = DcOrError(hdc);
  if (!dc) return ERROR;
  if (dc->state().clip) dc->state().clip->offset(x, y);
  return ClipResult(*dc);
}

int GetClipBox(HDC hdc, LPRECT rect) {
  auto dc = DcOrError(hdc);
  if (!dc || !rect) return ERROR;
  const Region& clip = dc->clip();
  if (clip.empty()) {
    *rect = {0, 0, 0, 0};
    return NULLREGION;
  }
  POINT o = dc->surfaceOrigin();
  RECT b = clip.bounds();
  *rect = {b.left - o.x, b.top - o.y, b.right - o.x, b.bottom - o.y};
  return clip.complexity();
}

int GetClipRgn(HDC hdc, HRGN region) {
  auto dc = DcOrError(hdc);
  auto target = LookupRegion(region);
  if (!dc || !target) return -1;
  if (!dc->state().clip) return 0;
  target->region = *dc->state().clip;
  return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  auto dc = DcOrError(hdc);
  if (!dc) return FALSE;
  POINT p = dc->toSurface(POINT{x, y});
  return dc->clip().contains(p.x, p.y);
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
  auto dc = DcOrError(hdc);
  if (!dc || !rect) return FALSE;
  RECT r = dc->toSurface(*rect);
  return dc->clip().intersects({std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                                std::max(r.top, r.bottom)});
}

}  // extern "C"

// Attribute setters: each returns the previous value.
namespace {

template <typename T>
T Exchange(HDC hdc, T DcState::*field, T value, T failure) {
  auto dc = DcOrError(hdc);
  if (!dc) return failure;
  T previous = dc->state().*field;
  dc->state().*field = value;
  return previous;
}

template <typename T>
T Read(HDC hdc, T DcState::*field, T failure) {
  auto dc = DcOrError(hdc);
  return dc ? dc->state().*field : failure;
}

bool InRange(int value, int low, int high) {
  if (value >= low && value <= high) return true;
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

}  // namespace

extern "C" {

COLORREF SetBkColor(HDC hdc, COLORREF color) { return Exchange(hdc, &DcState::bkColor, color, CLR_INVALID); }
COLORREF GetBkColor(HDC hdc) { return Read(hdc, &DcState::bkColor, CLR_INVALID); }
COLORREF SetTextColor(HDC hdc, COLORREF color) { return Exchange(hdc, &DcState::textColor, color, CLR_INVALID); }
COLORREF GetTextColor(HDC hdc) { return Read(hdc, &DcState::textColor, CLR_INVALID); }
COLORREF SetDCBrushColor(HDC hdc, COLORREF color) { return Exchange(hdc, &DcState::dcBrushColor, color, CLR_INVALID); }
COLORREF SetDCPenColor(HDC hdc, COLORREF color) { return Exchange(hdc, &DcState::dcPenColor, color, CLR_INVALID); }
int SetBkMode(HDC hdc, int mode) {
  return InRange(mode, TRANSPARENT, OPAQUE) ? Exchange(hdc, &DcState::bkMode, mode, 0) : 0;
}
int GetBkMode(HDC hdc) { return Read(hdc, &DcState::bkMode, 0); }
int SetROP2(HDC hdc, int mode) { return InRange(mode, R2_BLACK, R2_WHITE) ? Exchange(hdc, &DcState::rop2, mode, 0) : 0; }
int GetROP2(HDC hdc) { return Read(hdc, &DcState::rop2, 0); }
int SetStretchBltMode(HDC hdc, int mode) {
  return InRange(mode, BLACKONWHITE, HALFTONE) ? Exchange(hdc, &DcState::stretchMode, mode, 0) : 0;
}
int GetStretchBltMode(HDC hdc) { return Read(hdc, &DcState::stretchMode, 0); }
int SetPolyFillMode(HDC hdc, int mode) {
  return InRange(mode, ALTERNATE, WINDING) ? Exchange(hdc, &DcState::polyFillMode, mode, 0) : 0;
}
int GetPolyFillMode(HDC hdc) { return Read(hdc, &DcState::polyFillMode, 0); }

}  // extern "C"
