// The pictures the studio reads from System and map: thumbnail backgrounds, the texture
// coordinate and line width strips, the text type sample and the default bump map.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "artwork.h"
#include "canvas.h"
#include "image_files.h"

namespace appfiles {
namespace {

const COLORREF kItem = RGB(0x42, 0x45, 0x4A);
const COLORREF kSelected = RGB(0x4C, 0x8B, 0xF5);
const COLORREF kInk = RGB(0xE8, 0xEA, 0xED);

// Five 35 x 35 items, one row each: normal at x 0, selected at x 35 (model's own, planar,
// cylindrical, spherical, box).
void DrawCoordinateItem(Canvas& c, int kind, int x, int y, bool selected) {
  c.Fill(RECT{x, y, x + 35, y + 35}, selected ? kSelected : kItem);
  c.Frame(RECT{x, y, x + 35, y + 35}, selected ? kInk : RGB(0x60, 0x64, 0x6C));
  int cx = x + 17, cy = y + 17;
  switch (kind) {
    case 0:  // the model's own coordinates: a checkered patch
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
          if ((i + j) % 2 == 0) c.Fill(RECT{x + 9 + i * 4, y + 9 + j * 4, x + 13 + i * 4, y + 13 + j * 4}, kInk);
      c.Frame(RECT{x + 8, y + 8, x + 27, y + 27}, kInk);
      break;
    case 1:  // planar: a flat sheet seen at an angle
      c.Polygon({{x + 6, cy + 6}, {x + 16, cy - 8}, {x + 29, cy - 8}, {x + 19, cy + 6}}, kItem, kInk);
      break;
    case 2:  // cylindrical
      c.Ellipse(RECT{cx - 9, y + 6, cx + 9, y + 12}, kItem, kInk);
      c.Line(cx - 9, y + 9, cx - 9, y + 26, kInk);
      c.Line(cx + 9, y + 9, cx + 9, y + 26, kInk);
      c.Ellipse(RECT{cx - 9, y + 23, cx + 9, y + 29}, kItem, kInk);
      break;
    case 3:  // spherical
      c.Ellipse(RECT{cx - 11, cy - 11, cx + 11, cy + 11}, kItem, kInk);
      c.Ellipse(RECT{cx - 11, cy - 4, cx + 11, cy + 4}, kItem, kInk);
      c.Line(cx, cy - 11, cx, cy + 11, kInk);
      break;
    default:  // box
      c.Frame(RECT{x + 8, y + 12, x + 23, y + 27}, kInk);
      c.Polygon({{x + 8, y + 12}, {x + 13, y + 7}, {x + 28, y + 7}, {x + 23, y + 12}}, kItem, kInk);
      c.Polygon({{x + 23, y + 12}, {x + 28, y + 7}, {x + 28, y + 22}, {x + 23, y + 27}}, kItem, kInk);
      break;
  }
}

void WriteCoordinates(const std::string& path) {
  Canvas c(70, 175, kItem);
  for (int k = 0; k < 5; ++k)
    for (int selected = 0; selected < 2; ++selected) DrawCoordinateItem(c, k, selected * 35, k * 35, selected);
  WritePicture(c, path);
}

// Eight rows of 118 x 15 at y = 1 + 15k: a line k + 1 pixels wide; normal at x 1, selected at x 121.
void WriteLines(const std::string& path) {
  Canvas c(240, 122, kItem);
  for (int k = 0; k < 8; ++k)
    for (int selected = 0; selected < 2; ++selected) {
      int x = selected ? 121 : 1, y = 1 + 15 * k;
      c.Fill(RECT{x, y, x + 118, y + 15}, selected ? kSelected : kItem);
      int top = y + (15 - (k + 1)) / 2;
      c.Fill(RECT{x + 8, top, x + 110, top + k + 1}, kInk);
    }
  WritePicture(c, path);
}

void WriteTextType(const std::string& path) {
  Canvas c(104, 50, kItem);
  for (int d = 3; d >= 0; --d)
    c.Text("Aa", RECT{d, d, 104 + d, 50 + d}, d ? RGB(0x1A, 0x3E, 0x7A) : kInk, 30, true);
  WritePicture(c, path);
}

// Thumbnail backgrounds: a soft vertical gradient; the object one keeps its frame colour at (0, 0).
void WriteBackground(const std::string& path, int size, COLORREF top, COLORREF bottom, bool framed) {
  Canvas c(size, size, top);
  for (int y = 0; y < size; ++y) {
    int t = y * 255 / (size - 1);
    auto mix = [&](int a, int b) { return (a * (255 - t) + b * t) / 255; };
    c.Fill(RECT{0, y, size, y + 1}, RGB(mix(GetRValue(top), GetRValue(bottom)), mix(GetGValue(top), GetGValue(bottom)),
                                        mix(GetBValue(top), GetBValue(bottom))));
  }
  if (framed) c.Frame(RECT{0, 0, size, size}, kThumbnailFrame);
  WritePicture(c, path);
}

// A grey bump map of round dimples; both sides a power of two.
void WriteBump(const std::string& path) {
  const int size = 128;
  Canvas c(size, size, RGB(128, 128, 128));
  uint32_t* p = c.pixels();
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double u = std::sin(x * 6.283185307179586 / 16), v = std::sin(y * 6.283185307179586 / 16);
      int grey = std::clamp(static_cast<int>(128 + 90 * u * v), 0, 255);
      p[y * size + x] = 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
  WritePicture(c, path);
}

}  // namespace

void WriteSystemImages(const std::string& app) {
  WriteBackground(app + "/System/ThumbMatBk.bmp", 52, RGB(0x5A, 0x5E, 0x66), RGB(0x2A, 0x2D, 0x33), false);
  WriteBackground(app + "/System/ThumbObjBk.bmp", 50, RGB(0x4A, 0x4E, 0x56), RGB(0x24, 0x27, 0x2C), true);
  WriteCoordinates(app + "/System/Coordinate.gif");
  WriteLines(app + "/System/Line.gif");
  WriteTextType(app + "/System/Text_type.gif");
  WriteBump(app + "/map/bump01.bmp");
}

}  // namespace appfiles
