// STATIC: labels, bitmaps (SS_BITMAP with STM_SETIMAGE), frames and rectangles.
#pragma once

#include "control_base.h"

namespace platform::controls {

class StaticControl : public Control {
 public:
  StaticControl(HWND hwnd, const CREATESTRUCT*) : Control(hwnd) {}
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  UINT Kind() const { return Style() & SS_TYPEMASK; }
  void Paint();
  void PaintImage(HDC dc, const RECT& r);

  HANDLE image_ = nullptr;
};

}  // namespace platform::controls
