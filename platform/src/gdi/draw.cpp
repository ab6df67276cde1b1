// Rectangles, regions, lines and shapes drawn with the DC's brush and pen.
#include <algorithm>
#include <cmath>

#include "platform/kernel.h"
#include "raster.h"
#include "shape_region.h"
#include "stock_objects.h"

using namespace platform::gdi;

namespace {

std::shared_ptr<DeviceContext> DcOrError(HDC hdc) {
  auto dc = LookupDC(hdc);
  if (!dc) SetLastError(ERROR_INVALID_HANDLE);
  return dc;
}

RECT Ordered(const RECT& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

// The pen's colour as the target stores it, its width and dash pattern.
struct PenInfo {
  bool null = true;
  uint32_t color = 0;
  int width = 1;
  int style = PS_SOLID;
};

PenInfo PenOf(DeviceContext& dc) {
  PenInfo info;
  const auto* pen = dynamic_cast<const Pen*>(dc.state().pen.get());
  if (!pen || pen->log.lopnStyle == PS_NULL) return info;
  info.null = false;
  uint32_t pixel = PixelFromColor(pen->dcPen ? dc.state().dcPenColor : pen->log.lopnColor);
  info.color = dc.bitmap() && dc.bitmap()->monochrome() ? ToMonochrome(pixel) : pixel;
  info.width = std::max<int>(1, pen->log.lopnWidth.x);
  info.style = static_cast<int>(pen->log.lopnStyle);
  return info;
}

// On/off run lengths of the dashed styles of one-pixel pens.
struct DashPattern {
  int style;
  int runs[6];
  int count;
};
constexpr DashPattern kDashes[] = {
    {PS_DASH, {18, 6}, 2},
    {PS_DOT, {3, 3}, 2},
    {PS_DASHDOT, {9, 6, 3, 6}, 4},
    {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3}, 6},
};

const DashPattern* DashOf(const PenInfo& pen) {
  if (pen.width != 1) return nullptr;
  for (const DashPattern& d : kDashes)
    if (d.style == pen.style) return &d;
  return nullptr;
}

bool DashOn(const DashPattern* dash, int step) {
  if (!dash) return true;
  int period = 0;
  for (int i = 0; i < dash->count; ++i) period += dash->runs[i];
  int at = step % period;
  for (int i = 0; i < dash->count; ++i) {
    if (at < dash->runs[i]) return i % 2 == 0;
    at -= dash->runs[i];
  }
  return true;
}

// Draws a line from a to b (surface coordinates), the end point excluded.
void PenLine(DeviceContext& dc, const PenInfo& pen, POINT a, POINT b, int& dashStep) {
  if (pen.null) return;
  const DashPattern* dash = DashOf(pen);
  int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int error = dx + dy;
  int half = pen.width / 2;
  POINT p = a;
  while (p.x != b.x || p.y != b.y) {
    if (DashOn(dash, dashStep++)) {
      if (pen.width == 1) PenSpan(dc, p.y, p.x, p.x + 1, pen.color);
      else
        for (int y = p.y - half; y < p.y - half + pen.width; ++y) PenSpan(dc, y, p.x - half, p.x - half + pen.width, pen.color);
    }
    int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      p.x += sx;
    }
    if (e2 <= dx) {
      error += dx;
      p.y += sy;
    }
  }
}

// Outlines a region with the pen: the pixels of `outer` not in `inner`.
void PenRing(DeviceContext& dc, const PenInfo& pen, const Region& outer, const Region& inner) {
  if (pen.null) return;
  Region ring = Region::combine(outer, inner, RGN_DIFF);
  for (const RECT& r : ring.rects())
    for (int y = r.top; y < r.bottom; ++y) PenSpan(dc, y, r.left, r.right, pen.color);
}

// Fills the interior with the brush and outlines it with the pen (shapes given in surface coordinates).
void FillAndFrame(DeviceContext& dc, const Region& shape, const Region& inner) {
  PenInfo pen = PenOf(dc);
  PatternFillRegion(dc, pen.null ? shape : inner, dc.state().brush.get(), PATCOPY);
  PenRing(dc, pen, shape, inner);
  dc.flush();
}

RECT Inset(const RECT& r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

}  // namespace

extern "C" {

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  auto dc = DcOrError(hdc);
  auto object = LookupGdiObject(brush);
  if (!object && reinterpret_cast<uintptr_t>(brush) > 0 && reinterpret_cast<uintptr_t>(brush) <= COLOR_MENUBAR + 1)
    object = SystemColorBrush(static_cast<int>(reinterpret_cast<uintptr_t>(brush)) - 1);  // COLOR_xxx + 1
  if (!dc || !rect || !object) return 0;
  PatternFill(*dc, dc->toSurface(Ordered(*rect)), object.get(), PATCOPY);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  auto dc = DcOrError(hdc);
  auto object = LookupGdiObject(brush);
  if (!dc || !rect || !object) return 0;
  RECT r = dc->toSurface(Ordered(*rect));
  if (r.left >= r.right || r.top >= r.bottom) return 1;
  const RECT sides[] = {{r.left, r.top, r.right, r.top + 1},
                        {r.left, r.bottom - 1, r.right, r.bottom},
                        {r.left, r.top + 1, r.left + 1, r.bottom - 1},
                        {r.right - 1, r.top + 1, r.right, r.bottom - 1}};
  for (const RECT& side : sides) PatternFill(*dc, side, object.get(), PATCOPY);
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  auto dc = DcOrError(hdc);
  if (!dc || !rect) return FALSE;
  PatternFill(*dc, dc->toSurface(Ordered(*rect)), nullptr, DSTINVERT);
  return TRUE;
}

// A dotted frame drawn by XOR, so that drawing it twice removes it.
BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  auto dc = DcOrError(hdc);
  if (!dc || !rect) return FALSE;
  RECT r = dc->toSurface(Ordered(*rect));
  const Surface* s = dc->surface();
  if (!s || r.left >= r.right || r.top >= r.bottom) return TRUE;
  const Region& clip = dc->clip();
  auto flip = [&](int x, int y) {
    if (((x + y) & 1) == 0 && clip.contains(x, y)) s->at(x, y) ^= 0x00FFFFFF;
  };
  for (int x = r.left; x < r.right; ++x) {
    flip(x, r.top);
    if (r.bottom - 1 > r.top) flip(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    flip(r.left, y);
    if (r.right - 1 > r.left) flip(r.right - 1, y);
  }
  dc->markDirty();
  dc->flush();
  return TRUE;
}

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
  auto dc = DcOrError(hdc);
  if (!dc || !rect) return FALSE;
  // Outer and inner lines: top-left colour, bottom-right colour for raised and sunken borders.
  struct Line {
    UINT raised, sunken;
    int raisedTopLeft, raisedBottomRight, sunkenTopLeft, sunkenBottomRight;
  };
  const Line lines[] = {
      {BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DSHADOW, COLOR_3DHIGHLIGHT},
      {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_3DHIGHLIGHT, COLOR_3DSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
  };
  RECT r = *rect;
  for (const Line& line : lines) {
    int topLeft, bottomRight;
    if (edge & line.raised) topLeft = line.raisedTopLeft, bottomRight = line.raisedBottomRight;
    else if (edge & line.sunken) topLeft = line.sunkenTopLeft, bottomRight = line.sunkenBottomRight;
    else continue;
    if (flags & BF_MONO) topLeft = bottomRight = COLOR_WINDOWFRAME;
    if (r.left >= r.right || r.top >= r.bottom) break;
    if (flags & BF_TOP) FillSolidRect(*dc, {r.left, r.top, r.right, r.top + 1}, SystemColor(topLeft));
    if (flags & BF_LEFT) FillSolidRect(*dc, {r.left, r.top, r.left + 1, r.bottom}, SystemColor(topLeft));
    if (flags & BF_BOTTOM) FillSolidRect(*dc, {r.left, r.bottom - 1, r.right, r.bottom}, SystemColor(bottomRight));
    if (flags & BF_RIGHT) FillSolidRect(*dc, {r.right - 1, r.top, r.right, r.bottom}, SystemColor(bottomRight));
    r = {r.left + ((flags & BF_LEFT) ? 1 : 0), r.top + ((flags & BF_TOP) ? 1 : 0),
         r.right - ((flags & BF_RIGHT) ? 1 : 0), r.bottom - ((flags & BF_BOTTOM) ? 1 : 0)};
  }
  if (flags & BF_MIDDLE) FillSolidRect(*dc, r, SystemColor(COLOR_3DFACE));
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
  auto dc = DcOrError(hdc);
  auto shape = LookupRegion(region);
  auto object = LookupGdiObject(brush);
  if (!dc || !shape || !object) return FALSE;
  Region placed = shape->region;
  POINT o = dc->surfaceOrigin();
  placed.offset(o.x, o.y);
  PatternFillRegion(*dc, placed, object.get(), PATCOPY);
  return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN region) {
  auto dc = DcOrError(hdc);
  return dc && FillRgn(hdc, region, static_cast<HBRUSH>(dc->state().brush ? dc->state().brush->handle : nullptr));
}

BOOL InvertRgn(HDC hdc, HRGN region) {
  auto dc = DcOrError(hdc);
  auto shape = LookupRegion(region);
  if (!dc || !shape) return FALSE;
  Region placed = shape->region;
  POINT o = dc->surfaceOrigin();
  placed.offset(o.x, o.y);
  PatternFillRegion(*dc, placed, nullptr, DSTINVERT);
  return TRUE;
}

// The frame is the region minus the region shrunk by width x height (the points that have a
// pixel outside the region within that distance).
BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height) {
  auto dc = DcOrError(hdc);
  auto shape = LookupRegion(region);
  auto object = LookupGdiObject(brush);
  if (!dc || !shape || !object || width <= 0 || height <= 0) return FALSE;
  const Region& r = shape->region;
  Region inner = r;
  for (int dx = -width + 1; dx < width; ++dx)
    for (int dy : {-height + 1, height - 1}) {
      Region moved = r;
      moved.offset(dx, dy);
      inner = Region::combine(inner, moved, RGN_AND);
    }
  for (int dy = -height + 1; dy < height; ++dy)
    for (int dx : {-width + 1, width - 1}) {
      Region moved = r;
      moved.offset(dx, dy);
      inner = Region::combine(inner, moved, RGN_AND);
    }
  Region frame = Region::combine(r, inner, RGN_DIFF);
  POINT o = dc->surfaceOrigin();
  frame.offset(o.x, o.y);
  PatternFillRegion(*dc, frame, object.get(), PATCOPY);
  return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  auto dc = DcOrError(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->state().position;
  dc->state().position = {x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT point) {
  auto dc = DcOrError(hdc);
  if (!dc || !point) return FALSE;
  *point = dc->state().position;
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  auto dc = DcOrError(hdc);
  if (!dc) return FALSE;
  if (dc->bitmap()) {
    int step = 0;
    PenLine(*dc, PenOf(*dc), dc->toSurface(dc->state().position), dc->toSurface(POINT{x, y}), step);
    dc->flush();
  }
  dc->state().position = {x, y};
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  auto dc = DcOrError(hdc);
  if (!dc || !points || count < 2) return FALSE;
  if (!dc->bitmap()) return TRUE;
  PenInfo pen = PenOf(*dc);
  int step = 0;
  for (int i = 0; i + 1 < count; ++i) PenLine(*dc, pen, dc->toSurface(points[i]), dc->toSurface(points[i + 1]), step);
  dc->flush();
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  auto dc = DcOrError(hdc);
  if (!dc || !points || count < 2) return FALSE;
  if (!dc->bitmap()) return TRUE;
  POINT o = dc->surfaceOrigin();
  std::vector<POINT> placed(points, points + count);
  for (POINT& p : placed) p = {p.x + o.x, p.y + o.y};
  Region shape = PolygonRegion(placed.data(), count, dc->state().polyFillMode);
  PatternFillRegion(*dc, shape, dc->state().brush.get(), PATCOPY);
  PenInfo pen = PenOf(*dc);
  int step = 0;
  for (int i = 0; i < count; ++i) PenLine(*dc, pen, placed[i], placed[(i + 1) % count], step);
  dc->flush();
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = DcOrError(hdc);
  if (!dc) return FALSE;
  if (!dc->bitmap()) return TRUE;
  RECT box = dc->toSurface(Ordered({left, top, right, bottom}));
  int width = PenOf(*dc).null ? 0 : PenOf(*dc).width;
  FillAndFrame(*dc, Region(box), Region(Inset(box, width)));
  return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  auto dc = DcOrError(hdc);
  if (!dc) return FALSE;
  if (!dc->bitmap()) return TRUE;
  RECT box = dc->toSurface(Ordered({left, top, right, bottom}));
  int pen = PenOf(*dc).null ? 0 : PenOf(*dc).width;
  FillAndFrame(*dc, RoundRectRegion(box, width, height),
               RoundRectRegion(Inset(box, pen), std::max(0, width - 2 * pen), std::max(0, height - 2 * pen)));
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = DcOrError(hdc);
  if (!dc) return FALSE;
  if (!dc->bitmap()) return TRUE;
  RECT box = dc->toSurface(Ordered({left, top, right, bottom}));
  int pen = PenOf(*dc).null ? 0 : PenOf(*dc).width;
  FillAndFrame(*dc, EllipseRegion(box), EllipseRegion(Inset(box, pen)));
  return TRUE;
}

// The ellipse's outline from the radial through the start point counterclockwise to the radial
// through the end point.
BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  auto dc = DcOrError(hdc);
  if (!dc) return FALSE;
  PenInfo pen = PenOf(*dc);
  if (!dc->bitmap() || pen.null) return TRUE;
  RECT box = dc->toSurface(Ordered({left, top, right, bottom}));
  POINT start = dc->toSurface(POINT{xStart, yStart}), end = dc->toSurface(POINT{xEnd, yEnd});
  double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  auto angle = [&](double x, double y) {
    double a = std::atan2(cy - y, x - cx);  // counterclockwise on screen, y down
    return a < 0 ? a + 2 * M_PI : a;
  };
  double a0 = angle(start.x, start.y), a1 = angle(end.x, end.y);
  double sweep = a1 - a0;
  if (sweep <= 0) sweep += 2 * M_PI;
  Region ring = Region::combine(EllipseRegion(box), EllipseRegion(Inset(box, pen.width)), RGN_DIFF);
  for (const RECT& r : ring.rects())
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        double d = angle(x + 0.5, y + 0.5) - a0;
        if (d < 0) d += 2 * M_PI;
        if (d <= sweep) PenSpan(*dc, y, x, x + 1, pen.color);
      }
  dc->flush();
  return TRUE;
}

}  // extern "C"
