// The program icon and the about box's background.
#include <algorithm>

#include "artwork.h"
#include "canvas.h"
#include "icon_writer.h"
#include "image_files.h"

namespace appfiles {
namespace {

const COLORREF kKey = RGB(255, 0, 255);
const COLORREF kDeep = RGB(0x1E, 0x23, 0x2C);
const COLORREF kAccent = RGB(0x4C, 0x8B, 0xF5);
const COLORREF kGold = RGB(0xF5, 0xC2, 0x4C);

// A rounded tile with an extruded "L": the letter, then its depth offset down and right.
void DrawLogo(Canvas& c, int size) {
  int r = size / 5;
  HBRUSH brush = CreateSolidBrush(kDeep);
  HPEN pen = CreatePen(PS_SOLID, 1, kDeep);
  HGDIOBJ ob = SelectObject(c.dc(), brush), op = SelectObject(c.dc(), pen);
  RoundRect(c.dc(), 0, 0, size, size, r, r);
  SelectObject(c.dc(), ob);
  SelectObject(c.dc(), op);
  DeleteObject(brush);
  DeleteObject(pen);
  int depth = std::max(1, size / 16);
  for (int d = depth; d >= 0; --d) {
    COLORREF colour = d ? RGB(0x2A, 0x5C, 0xB0) : kAccent;
    int x = size * 3 / 10 + d, y = size / 5 + d, stem = std::max(2, size / 6), length = size * 3 / 5;
    c.Fill(RECT{x, y, x + stem, y + length}, colour);
    c.Fill(RECT{x, y + length - stem, x + size * 2 / 5 + stem / 2, y + length}, colour);
  }
  c.Ellipse(RECT{size * 7 / 10, size / 6, size * 7 / 10 + size / 7, size / 6 + size / 7}, kGold, kGold);
}

}  // namespace

void WriteResourceArt(const std::string& folder) {
  Canvas big(32, 32, kKey), small(16, 16, kKey), large(48, 48, kKey);
  for (Canvas* c : {&large, &big, &small}) {
    DrawLogo(*c, c->width());
    c->SetAlpha(kKey);
  }
  WriteBytes(folder + "/Q7LStudio.ico", IconFileBytes({&large, &big, &small}));

  // 400 x 280: the logo and a band of bevelled letters at the top, the text lines of texts
  // 5281-5286 below y 140 on a plain dark ground.
  Canvas about(400, 280, kDeep);
  for (int y = 0; y < 140; ++y) {
    int t = y * 100 / 140;
    about.Fill(RECT{0, y, 400, y + 1}, RGB(0x1E + t * 0x20 / 100, 0x23 + t * 0x30 / 100, 0x2C + t * 0x50 / 100));
  }
  Canvas logo(72, 72, kKey);
  DrawLogo(logo, 72);
  TransparentBlt(about.dc(), 24, 48, 72, 72, logo.dc(), 0, 0, 72, 72, kKey);
  for (int d = 4; d >= 0; --d)
    about.Text("LUMORA", RECT{112 + d, 56 + d, 400, 112 + d}, d ? RGB(0x1A, 0x3E, 0x7A) : RGB(0xE8, 0xEA, 0xED), 44,
               true, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  about.Fill(RECT{24, 136, 376, 138}, kAccent);
  WritePicture(about, folder + "/about.bmp");
}

}  // namespace appfiles
