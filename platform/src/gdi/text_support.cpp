// Pixel helpers the text module draws glyphs with.
#include <algorithm>

#include "raster.h"

namespace platform::gdi {

void BlendCoverageMask(DeviceContext& dc, int x, int y, const uint8_t* mask, int w, int h, int pitch,
                       COLORREF color) {
  const Surface* surface = dc.surface();
  if (!surface || !mask || w <= 0 || h <= 0) return;
  POINT o = dc.toSurface(POINT{x, y});
  const uint32_t ink = PixelFromColor(color);
  const bool mono = dc.bitmap()->monochrome();
  ForEachClipped(dc, RECT{o.x, o.y, o.x + w, o.y + h}, [&](const RECT& piece) {
    for (int py = piece.top; py < piece.bottom; ++py) {
      const uint8_t* coverage = mask + static_cast<ptrdiff_t>(py - o.y) * pitch - o.x;
      uint32_t* row = surface->row(py);
      for (int px = piece.left; px < piece.right; ++px) {
        uint32_t a = coverage[px];
        if (a == 0) continue;
        if (mono) {
          if (a >= 128) row[px] = ToMonochrome(ink);
          continue;
        }
        uint32_t d = row[px], out = 0;
        for (int c = 0; c < 24; c += 8)
          out |= ((((ink >> c) & 0xFF) * a + ((d >> c) & 0xFF) * (255 - a) + 127) / 255) << c;
        row[px] = out;
      }
    }
  });
  dc.markDirty();
  dc.flush();
}

void FillSolidRect(DeviceContext& dc, const RECT& rect, COLORREF color) {
  const Surface* surface = dc.surface();
  if (!surface) return;
  uint32_t pixel = PixelFromColor(color);
  if (dc.bitmap()->monochrome()) pixel = ToMonochrome(pixel);
  ForEachClipped(dc, dc.toSurface(rect), [&](const RECT& piece) {
    for (int py = piece.top; py < piece.bottom; ++py)
      std::fill(surface->row(py) + piece.left, surface->row(py) + piece.right, pixel);
  });
  dc.markDirty();
  dc.flush();
}

}  // namespace platform::gdi
