// Draws the flat look of a skin: the face and every cell of the state sheet.
#pragma once

#include <platform/win32.h>

#include "skin_source.h"

namespace skinc {

enum class Look { Normal, Hover, Pressed, Disabled, On };

class SkinPainter {
 public:
  SkinPainter(HDC dc, const Theme& theme) : dc_(dc), theme_(theme) {}
  void Background(int width, int height);
  void Panel(const PanelSpec& panel);
  void Label(const LabelSpec& label);
  // A child's look with its top-left corner at (x, y).
  void Child(const ChildSpec& child, Look look, int x, int y);
  void Track(const ChildSpec& child);
  // Frame `frame` of a sequence: a ring of dots, one per frame, with the frame's dot lit.
  void SequenceFrame(const ChildSpec& child, int frame, int x, int y);
  // Look `cell` of a face child with several: a bar filled by cell / (cells - 1).
  void FillingCell(const ChildSpec& child, int cell, int x, int y);
  // A slider thumb that code cuts out of the sheet.
  void SliderThumb(const Rect& r);

 private:
  void Button(const ChildSpec& child, Look look, RECT r);
  void Check(const ChildSpec& child, Look look, RECT r, bool round);
  void FaceChild(const ChildSpec& child, Look look, RECT r);
  void Thumb(Look look, RECT r);
  void Caption(const std::string& text, RECT r, UINT format, COLORREF colour, int size = 14, bool bold = false);
  void Icon(const std::string& icon, RECT r, COLORREF colour);
  void Fill(RECT r, COLORREF colour, int radius);
  void Ring(RECT r, COLORREF colour, int radius);
  void Link(RECT r, COLORREF colour);

  HDC dc_;
  const Theme& theme_;
};

COLORREF Mix(COLORREF a, COLORREF b, int percentOfB);

}  // namespace skinc
