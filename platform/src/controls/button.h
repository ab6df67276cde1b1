// BUTTON: push buttons, check boxes, radio buttons and group boxes.
#pragma once

#include "control_base.h"

namespace platform::controls {

class Button : public Control {
 public:
  Button(HWND hwnd, const CREATESTRUCT*) : Control(hwnd) {}
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  UINT Kind() const { return Style() & BS_TYPEMASK; }
  bool IsPush() const { return Kind() == BS_PUSHBUTTON || Kind() == BS_DEFPUSHBUTTON; }
  bool IsRadio() const { return Kind() == BS_RADIOBUTTON || Kind() == BS_AUTORADIOBUTTON; }
  void Click();
  void SetPushed(bool pushed);
  void Paint();
  void PaintMark(HDC dc, const RECT& box);

  UINT check_ = BST_UNCHECKED;
  bool pushed_ = false;
  bool focused_ = false;
  bool tracking_ = false;
};

}  // namespace platform::controls
