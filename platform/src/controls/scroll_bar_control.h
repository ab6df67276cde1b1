// SCROLLBAR: a bar of its own that reports to its parent with WM_VSCROLL/WM_HSCROLL.
#pragma once

#include "control_base.h"
#include "scroll_bar_state.h"

namespace platform::controls {

class ScrollBarControl : public Control {
 public:
  ScrollBarControl(HWND hwnd, const CREATESTRUCT*) : Control(hwnd) {}
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  bool Vertical() const { return (Style() & SBS_VERT) != 0; }
  ScrollGeometry Geometry() const;
  int Along(LPARAM lParam) const { return Vertical() ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam); }
  void Report(int code, int pos) const;
  void Press(LPARAM lParam);
  void Drag(LPARAM lParam);
  void Release();

  ScrollBarState bar_;
  bool dragging_ = false;
  int grabOffset_ = 0;
};

}  // namespace platform::controls
