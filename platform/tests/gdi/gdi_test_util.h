// Helpers for the GDI tests: memory DCs on 32-bit bitmaps and pixel reads.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi.h"

namespace gditest {

// A memory DC with a w x h 32-bit bitmap selected, filled with `fill`; cleans up after itself.
class Canvas {
 public:
  Canvas(int w, int h, COLORREF fill = RGB(0, 0, 0)) : w_(w), h_(h) {
    screen_ = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen_);
    bitmap_ = CreateCompatibleBitmap(screen_, w, h);
    old_ = SelectObject(dc_, bitmap_);
    HBRUSH brush = CreateSolidBrush(fill);
    RECT all{0, 0, w, h};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    ReleaseDC(nullptr, screen_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  int width() const { return w_; }
  int height() const { return h_; }
  COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
  // All pixels as COLORREFs, row by row.
  std::vector<COLORREF> pixels() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) out.push_back(at(x, y));
    return out;
  }

 private:
  int w_, h_;
  HDC screen_, dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

}  // namespace gditest
