// A 32-bit drawing surface: GDI draws into it, its pixels go to image, icon and cursor files.
#pragma once

#include <platform/win32.h>

#include <cstdint>
#include <string>
#include <vector>

namespace appfiles {

class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // BGRA pixels, rows from the top; alpha 255 unless made transparent.
  uint32_t* pixels() const;
  uint32_t Pixel(int x, int y) const { return pixels()[y * width_ + x]; }

  void Fill(RECT r, COLORREF colour);
  void Frame(RECT r, COLORREF colour, int width = 1);
  void Ellipse(RECT r, COLORREF fill, COLORREF edge, int edgeWidth = 1);
  void Polygon(const std::vector<POINT>& points, COLORREF fill, COLORREF edge);
  void Line(int x0, int y0, int x1, int y1, COLORREF colour, int width = 1);
  void Text(const std::string& text, RECT r, COLORREF colour, int height, bool bold = false,
            UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // GDI leaves alpha alone: every pixel becomes opaque, and those of `key` transparent.
  void SetAlpha(COLORREF key);

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

// The font every generated picture uses.
inline constexpr const char* kFace = "Liberation Sans";

}  // namespace appfiles
