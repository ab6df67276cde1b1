#include "fonts/text_canvas.h"

#include <algorithm>

#include "gdi/raster.h"

namespace platform::fonts {

namespace {

bool Intersect(RECT& rect, const RECT& with) {
  rect.left = std::max(rect.left, with.left);
  rect.top = std::max(rect.top, with.top);
  rect.right = std::min(rect.right, with.right);
  rect.bottom = std::min(rect.bottom, with.bottom);
  return rect.left < rect.right && rect.top < rect.bottom;
}

inline uint32_t Mix(uint32_t ink, uint32_t dest, uint32_t alpha) {
  // Red and blue together, then green: (x * a + y * (255 - a)) / 255 per channel.
  const uint32_t inverse = 255 - alpha;
  uint32_t rb = (ink & 0xFF00FF) * alpha + (dest & 0xFF00FF) * inverse + 0x800080;
  rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
  uint32_t g = (ink & 0xFF00) * alpha + (dest & 0xFF00) * inverse + 0x8000;
  g = ((g + ((g >> 8) & 0xFF00)) >> 8) & 0xFF00;
  return (dest & 0xFF000000) | rb | g;
}

}  // namespace

TextCanvas::TextCanvas(gdi::DeviceContext& dc)
    : dc_(dc), surface_(dc.surface()), monochrome_(dc.bitmap() && dc.bitmap()->monochrome()) {}

TextCanvas::~TextCanvas() {
  if (!drawn_) return;
  dc_.markDirty();
  dc_.flush();
}

bool TextCanvas::visibleRect(RECT& rect, const RECT* clip) const {
  if (!surface_) return false;
  return !clip || Intersect(rect, *clip);
}

void TextCanvas::blend(int x, int y, const uint8_t* mask, int w, int h, int pitch, COLORREF color, const RECT* clip) {
  RECT part{x, y, x + w, y + h};
  if (w <= 0 || h <= 0 || !visibleRect(part, clip)) return;
  const RECT surfaceRect = dc_.toSurface(part);
  const POINT origin = dc_.toSurface(POINT{x, y});
  const uint32_t ink = gdi::PixelFromColor(color);
  const uint32_t monoInk = gdi::ToMonochrome(ink);
  dc_.clip().forEachIn(surfaceRect, [&](const RECT& piece) {
    for (int py = piece.top; py < piece.bottom; ++py) {
      const uint8_t* coverage = mask + ptrdiff_t(py - origin.y) * pitch - origin.x;
      uint32_t* row = surface_->row(py);
      for (int px = piece.left; px < piece.right; ++px) {
        const uint32_t a = coverage[px];
        if (a == 0) continue;
        if (monochrome_) {
          if (a >= 128) row[px] = monoInk;
        } else {
          row[px] = a == 255 ? (row[px] & 0xFF000000) | ink : Mix(ink, row[px], a);
        }
      }
    }
  });
  drawn_ = true;
}

void TextCanvas::fill(RECT rect, COLORREF color, const RECT* clip) {
  if (rect.left >= rect.right || rect.top >= rect.bottom || !visibleRect(rect, clip)) return;
  uint32_t pixel = gdi::PixelFromColor(color);
  if (monochrome_) pixel = gdi::ToMonochrome(pixel);
  dc_.clip().forEachIn(dc_.toSurface(rect), [&](const RECT& piece) {
    for (int py = piece.top; py < piece.bottom; ++py) {
      uint32_t* row = surface_->row(py);
      for (int px = piece.left; px < piece.right; ++px) row[px] = (row[px] & 0xFF000000) | pixel;
    }
  });
  drawn_ = true;
}

}  // namespace platform::fonts
