/*
 * Draws the parts of a skin with GDI into the device context it was given. The caller chooses the
 * place, so the same code serves the face bitmap and the cells of the sheet. Child picks the
 * drawing by kind, and the look selects colours taken from the theme or blended by Mix. Fill,
 * Ring, Caption and Icon do the GDI work and put back the objects they replaced. Nothing is erased
 * on its own, so callers have to draw from back to front.
 */
#include "skin_painter.h"

#include <algorithm>
#include <cmath>

namespace skinc {
namespace {

const int kRadius = 6;
// Side of the square or circle that Check draws, in pixels.
const int kBox = 14;

// Converts a size into the exclusive right and bottom edges that GDI expects.
RECT Box(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }

}  // namespace

// Takes p percent of b and the rest of a, so 0 gives a and 100 gives b. Channels of 100 and 200 at
// p = 30 give (7000 + 6000) / 100 = 130. Keep p within 0 to 100, because the arithmetic is
// unsigned and would wrap.
COLORREF Mix(COLORREF a, COLORREF b, int p) {
  auto channel = [&](int shift) { return (((a >> shift) & 0xFF) * (100 - p) + ((b >> shift) & 0xFF) * p) / 100; };
  return channel(0) | channel(8) << 8 | channel(16) << 16;
}

void SkinPainter::Fill(RECT r, COLORREF colour, int radius) {
  HBRUSH brush = CreateSolidBrush(colour);
  // The pen has the fill's colour, so the outline merges with the area. The default black pen
  // would leave a border.
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldBrush = SelectObject(dc_, brush);
  HGDIOBJ oldPen = SelectObject(dc_, pen);
  // RoundRect takes the full width and height of the corner ellipse, hence twice the radius.
  if (radius > 0) RoundRect(dc_, r.left, r.top, r.right, r.bottom, radius * 2, radius * 2);
  else Rectangle(dc_, r.left, r.top, r.right, r.bottom);
  // The old objects go back first because GDI does not delete a brush or pen that is still
  // selected.
  SelectObject(dc_, oldBrush);
  SelectObject(dc_, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

// Draws an outline and leaves the inside untouched. Radius 0 means an ellipse here, whereas in
// Fill it means square corners; Check uses this for radio circles. The stock brush is not deleted.
void SkinPainter::Ring(RECT r, COLORREF colour, int radius) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldPen = SelectObject(dc_, pen);
  HGDIOBJ oldBrush = SelectObject(dc_, GetStockObject(NULL_BRUSH));
  if (radius > 0) RoundRect(dc_, r.left, r.top, r.right, r.bottom, radius * 2, radius * 2);
  else Ellipse(dc_, r.left, r.top, r.right, r.bottom);
  SelectObject(dc_, oldBrush);
  SelectObject(dc_, oldPen);
  DeleteObject(pen);
}

void SkinPainter::Background(int width, int height) { Fill(Box(0, 0, width, height), theme_.background, 0); }

void SkinPainter::Panel(const PanelSpec& panel) {
  Fill(Box(panel.rect.x, panel.rect.y, panel.rect.w, panel.rect.h), panel.colour, kRadius);
}

void SkinPainter::Label(const LabelSpec& label) {
  // A label has no width of its own, so its box runs 2000 pixels to the right.
  RECT r = Box(label.x, label.y, 2000, label.size * 2);
  Caption(label.text, r, DT_LEFT | DT_SINGLELINE, label.hasColour ? label.colour : theme_.text, label.size,
          label.bold);
}

void SkinPainter::Caption(const std::string& text, RECT r, UINT format, COLORREF colour, int size, bool bold) {
  if (text.empty()) return;
  // A negative height asks for the character height; a positive one would include the internal
  // leading and give smaller letters.
  HFONT font = CreateFont(-size, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                          ANTIALIASED_QUALITY, 0, theme_.font.c_str());
  HGDIOBJ old = SelectObject(dc_, font);
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, colour);
  // DT_NOPREFIX keeps an ampersand in a caption visible instead of underlining the next letter.
  DrawText(dc_, text.c_str(), -1, &r, format | DT_NOPREFIX);
  SelectObject(dc_, old);
  DeleteObject(font);
}

// Draws the icon centred in r by comparing its name with each known one; an unknown name draws
// nothing.
void SkinPainter::Icon(const std::string& icon, RECT r, COLORREF colour) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // Half the icon's size: a 40 x 24 box gives 24 / 4 = 6, and small boxes get at least 3.
  int s = std::max(3, std::min(r.right - r.left, r.bottom - r.top) / 4);
  struct Shape {
    const char* name;
    POINT points[3];
  } const triangles[] = {
      {"up", {{cx - s, cy + s / 2}, {cx + s, cy + s / 2}, {cx, cy - s / 2 - 1}}},
      {"down", {{cx - s, cy - s / 2}, {cx + s, cy - s / 2}, {cx, cy + s / 2 + 1}}},
      {"left", {{cx + s / 2, cy - s}, {cx + s / 2, cy + s}, {cx - s / 2 - 1, cy}}},
      {"right", {{cx - s / 2, cy - s}, {cx - s / 2, cy + s}, {cx + s / 2 + 1, cy}}},
  };
  HBRUSH brush = CreateSolidBrush(colour);
  HPEN pen = CreatePen(PS_SOLID, 2, colour);
  HGDIOBJ oldBrush = SelectObject(dc_, brush);
  HGDIOBJ oldPen = SelectObject(dc_, pen);
  for (const Shape& shape : triangles)
    if (icon == shape.name) Polygon(dc_, shape.points, 3);
  // Player icons: play, pause (two bars), stop (a square), previous and next (a bar and a triangle).
  int h = s / 2 + 1;
  if (icon == "play") {
    POINT p[3] = {{cx - h, cy - s}, {cx - h, cy + s}, {cx + s, cy}};
    Polygon(dc_, p, 3);
  } else if (icon == "pause") {
    Rectangle(dc_, cx - s, cy - s, cx - s / 3, cy + s);
    Rectangle(dc_, cx + s / 3, cy - s, cx + s, cy + s);
  } else if (icon == "stop") {
    Rectangle(dc_, cx - s + 1, cy - s + 1, cx + s - 1, cy + s - 1);
  } else if (icon == "prev" || icon == "next") {
    // Mirrors the shape, so one set of points serves both directions. The bar is 2 pixels wide and
    // sits at the tip: cx + h to cx + h + 2 for next, cx - h - 2 to cx - h for previous.
    int dir = icon == "next" ? 1 : -1;
    POINT p[3] = {{cx - dir * h, cy - s}, {cx - dir * h, cy + s}, {cx + dir * h, cy}};
    Polygon(dc_, p, 3);
    Rectangle(dc_, cx + dir * h - (dir > 0 ? 0 : 2), cy - s, cx + dir * h + (dir > 0 ? 2 : 0), cy + s);
  }
  // Ring selects its own one-pixel pen and then restores the one chosen above.
  if (icon == "link") Link(r, colour);
  if (icon == "plus" || icon == "minus" || icon == "close") {
    bool cross = icon == "close";
    // Plus, minus and close share two strokes. The first is horizontal, or a falling diagonal for
    // close; the second crosses it and is left out for minus.
    MoveToEx(dc_, cx - s, cross ? cy - s : cy, nullptr);
    LineTo(dc_, cx + s, cross ? cy + s : cy);
    if (icon != "minus") {
      MoveToEx(dc_, cross ? cx + s : cx, cy - s, nullptr);
      LineTo(dc_, cross ? cx - s : cx, cy + s);
    }
  }
  SelectObject(dc_, oldBrush);
  SelectObject(dc_, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

// Two overlapping rings along the longer side: the link between two values.
void SkinPainter::Link(RECT r, COLORREF colour) {
  int w = r.right - r.left, h = r.bottom - r.top;
  bool tall = h > w;
  // In a 40 x 16 box at the origin, along is 18, across 12 and overlap 6. The rings start at 5 and
  // 17 and end at 23 and 35, sharing 6 pixels around the middle at 20.
  int along = std::max(6, (tall ? h : w) / 2 - 2);
  int across = std::max(4, std::min((tall ? w : h) - 4, along * 3 / 4));
  int overlap = along / 3;
  int mid = tall ? (r.top + r.bottom) / 2 : (r.left + r.right) / 2;
  int side = (tall ? (r.left + r.right) : (r.top + r.bottom)) / 2 - across / 2;
  for (int start : {mid - along + overlap / 2, mid - overlap / 2}) {
    RECT ring = tall ? Box(side, start, across, along) : Box(start, side, along, across);
    Ring(ring, colour, across / 2);
  }
}

void SkinPainter::Button(const ChildSpec& child, Look look, RECT r) {
  COLORREF base = child.hasColour ? child.colour : theme_.surface;
  COLORREF fill = base;
  COLORREF ink = theme_.text;
  if (look == Look::Hover) fill = Mix(base, theme_.accent, 30);
  // The pressed fill replaces even the child's own colour, while hover and disabled are blended
  // from it.
  if (look == Look::Pressed) fill = theme_.accent;
  if (look == Look::Disabled) {
    fill = Mix(base, theme_.background, 60);
    ink = theme_.muted;
  }
  Fill(r, fill, kRadius);
  if (look == Look::Hover) Ring(r, theme_.accent, kRadius);
  if (!child.icon.empty()) Icon(child.icon, r, ink);
  Caption(child.caption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, ink, child.textSize);
}

// Draws a radio or toggle as a small box or circle with its caption to the right. The hover tint
// is laid down first, because it fills all of r and would cover the box.
void SkinPainter::Check(const ChildSpec& child, Look look, RECT r, bool round) {
  int top = (r.top + r.bottom - kBox) / 2;
  RECT box = Box(r.left + 2, top, kBox, kBox);
  bool disabled = look == Look::Disabled;
  COLORREF edge = disabled ? theme_.muted : look == Look::Hover || look == Look::On ? theme_.accent : theme_.text;
  if (look == Look::Hover) Fill(r, Mix(theme_.background, theme_.accent, 15), kRadius);
  if (look == Look::On) {
    if (round) {
      Fill(box, theme_.accent, kBox / 2);
      // Leaves a margin of 4 on each side: a dot of 6 pixels inside the 14-pixel circle.
      Fill(Box(box.left + 4, box.top + 4, kBox - 8, kBox - 8), theme_.text, (kBox - 8) / 2);
    } else {
      Fill(box, theme_.accent, 3);
      Icon("close", Box(box.left, box.top, kBox, kBox), theme_.text);
    }
  } else {
    Ring(box, edge, round ? 0 : 3);
  }
  RECT text = r;
  text.left = box.right + 6;
  Caption(child.caption, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, disabled ? theme_.muted : theme_.text);
}

// Only the disabled look differs; any other look is drawn as normal.
void SkinPainter::FaceChild(const ChildSpec& child, Look look, RECT r) {
  COLORREF fill = child.hasColour ? child.colour : theme_.surface;
  bool grey = look == Look::Disabled;
  Fill(r, grey ? Mix(fill, theme_.background, 55) : fill, 3);
  if (!child.icon.empty()) Icon(child.icon, r, grey ? theme_.muted : theme_.text);
  Caption(child.caption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, grey ? theme_.muted : theme_.text, child.textSize);
}

void SkinPainter::Thumb(Look look, RECT r) {
  // A radius of half the shorter side makes the ends fully round.
  Fill(r, look == Look::Disabled ? theme_.muted : theme_.accent, std::min(r.right - r.left, r.bottom - r.top) / 2);
}

void SkinPainter::Track(const ChildSpec& child) {
  const Rect& h = child.hit;
  // The groove is 4 pixels thick and centred across the longer side, so a height of 20 puts it at
  // 8 to 12. A square rectangle counts as vertical.
  bool horizontal = h.w > h.h;
  RECT bar = horizontal ? Box(h.x, h.y + h.h / 2 - 2, h.w, 4) : Box(h.x + h.w / 2 - 2, h.y, 4, h.h);
  Fill(bar, theme_.surface, 2);
}

void SkinPainter::Child(const ChildSpec& child, Look look, int x, int y) {
  RECT r = Box(x, y, child.img.w, child.img.h);
  switch (child.kind) {
    case Kind::Button: return Button(child, look, r);
    case Kind::Radio:
    case Kind::Toggle:
      // Button has no case for On and would draw it as normal, so it is passed as Pressed.
      if (child.buttonLook) return Button(child, look == Look::On ? Look::Pressed : look, r);
      return Check(child, look, r, child.kind == Kind::Radio);
    case Kind::Face: return FaceChild(child, look, r);
    case Kind::Scroll:
    case Kind::Slider: return Thumb(look, r);
    case Kind::Sequence: return SequenceFrame(child, 0, x, y);
    case Kind::Data: return;
  }
}

// Draws one frame of a busy animation: a ring of dots, one per frame, with the dot of the current
// frame larger and in the accent colour.
void SkinPainter::SequenceFrame(const ChildSpec& child, int frame, int x, int y) {
  RECT r = Box(x, y, child.img.w, child.img.h);
  Fill(r, child.hasColour ? child.colour : theme_.surface, std::min(child.img.w, child.img.h) / 4);
  int n = std::max(1, child.frames);
  double cx = x + child.img.w / 2.0, cy = y + child.img.h / 2.0;
  double orbit = std::min(child.img.w, child.img.h) * 0.32;
  int dot = std::max(2, std::min(child.img.w, child.img.h) / 8);
  for (int k = 0; k < n; ++k) {
    // Starts at the top and goes clockwise, since y grows downwards. With 4 frames, frame 1 lights
    // the dot on the right.
    double angle = -1.5707963267948966 + 6.283185307179586 * k / n;
    int px = static_cast<int>(cx + orbit * std::cos(angle));
    int py = static_cast<int>(cy + orbit * std::sin(angle));
    int size = k == frame ? dot + 1 : dot;
    Fill(Box(px - size, py - size, size * 2, size * 2), k == frame ? theme_.accent : theme_.muted, size);
  }
}

}  // namespace skinc

namespace skinc {

void SkinPainter::FillingCell(const ChildSpec& child, int cell, int x, int y) {
  RECT r = Box(x, y, child.img.w, child.img.h);
  Fill(r, child.hasColour ? child.colour : theme_.surface, 3);
  RECT bar = Box(x + 3, y + child.img.h / 2 - 3, child.img.w - 6, 6);
  Ring(bar, theme_.muted, 2);
  // Cell 0 is empty and the last cell is full. An image 66 wide has 58 pixels inside the outline,
  // so cell 2 of 5 fills 58 * 2 / 4 = 29. The max avoids dividing by zero for a single cell.
  int filled = (bar.right - bar.left - 2) * cell / std::max(1, child.cells - 1);
  if (filled > 0) Fill(Box(bar.left + 1, bar.top + 1, filled, 4), theme_.accent, 0);
}

void SkinPainter::SliderThumb(const Rect& r) {
  // Painted first so that the corners outside the rounded thumb show the theme's background;
  // DrawSheet copies no face beneath these thumbs.
  Fill(Box(r.x, r.y, r.w, r.h), theme_.background, 0);
  Fill(Box(r.x, r.y, r.w, r.h), theme_.accent, std::min(r.w, r.h) / 3);
  Fill(Box(r.x + 3, r.y + 2, r.w - 6, 2), Mix(theme_.accent, theme_.text, 50), 0);
}

}  // namespace skinc
