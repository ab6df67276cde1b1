// Drawing targets, font selection and outline parsing shared by the font tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/gdi.h"

namespace fonttest {

// A memory DC drawing on a top-down 32-bit DIB section filled with white.
class DibCanvas {
 public:
  DibCanvas(int width, int height) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    std::memset(bits_, 0xFF, size_t(width) * height * 4);
  }
  ~DibCanvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  uint32_t pixel(int x, int y) const { return bits_[size_t(y) * width_ + x] & 0xFFFFFF; }
  // The box around every pixel that is not white; empty when there is none.
  RECT inkBox() const {
    RECT box{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (pixel(x, y) == 0xFFFFFF) continue;
        box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
               std::max<LONG>(box.bottom, y + 1)};
      }
    }
    if (box.left >= box.right) box = {0, 0, 0, 0};
    return box;
  }
  // Writes the pixels as a 24-bit BMP file (for looking at the result).
  void saveBmp(const std::string& path) const;

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  uint32_t* bits_ = nullptr;
};

// A font made from a LOGFONT and selected into a DC for the object's lifetime.
class SelectedFont {
 public:
  SelectedFont(HDC dc, int height, const char* face, int charset = DEFAULT_CHARSET, int weight = FW_NORMAL,
               bool italic = false, int width = 0)
      : dc_(dc) {
    font_ = CreateFont(height, width, 0, 0, weight, italic, FALSE, FALSE, charset, OUT_TT_ONLY_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
    old_ = SelectObject(dc, font_);
  }
  ~SelectedFont() {
    SelectObject(dc_, old_);
    DeleteObject(font_);
  }
  HFONT font() const { return font_; }

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

// Sets the active code page for a test and restores it.
class ScopedCodePage {
 public:
  explicit ScopedCodePage(UINT codePage) : previous_(GetACP()) { PlatformSetActiveCodePage(codePage); }
  ~ScopedCodePage() { PlatformSetActiveCodePage(previous_); }

 private:
  UINT previous_;
};

struct OutlinePoint {
  double x, y;
};
struct OutlineRecord {
  WORD type;
  std::vector<OutlinePoint> points;
};
struct OutlinePolygon {
  OutlinePoint start;
  std::vector<OutlineRecord> records;
};

// Parses GetGlyphOutline's native records; fails the test on a malformed layout.
std::vector<OutlinePolygon> ParseOutline(const std::vector<uint8_t>& data);
// Reads a glyph's native outline (size query first, as callers do); empty on GDI_ERROR.
std::vector<uint8_t> ReadOutline(HDC dc, UINT code, UINT format, GLYPHMETRICS* metrics, const MAT2* matrix,
                                 DWORD* result = nullptr);
// Signed area of a polygon through its start point and all record points (positive: counter-clockwise).
double SignedArea(const OutlinePolygon& polygon);
MAT2 Identity();

}  // namespace fonttest
