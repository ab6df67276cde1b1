// What every control of the layer shares: its state object hung on the window, the font,
// colours from the parent, notifications and painting.
#pragma once

#include <string>

#include "platform/controls.h"
#include "platform/gdi_text.h"

namespace platform::controls {

// Extra window bytes every control class reserves for its state pointer.
constexpr int kStateBytes = sizeof(void*);

class Control {
 public:
  explicit Control(HWND hwnd) : hwnd_(hwnd) {}
  virtual ~Control() = default;
  virtual LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProc(hwnd_, msg, wParam, lParam); }
  DWORD Style() const { return static_cast<DWORD>(GetWindowLong(hwnd_, GWL_STYLE)); }
  int Id() const { return GetDlgCtrlID(hwnd_); }
  // The window told about this control: the parent of a child, the owner of a popup.
  HWND NotifyTarget() const { return GetParent(hwnd_); }
  void Command(UINT code) const;
  HFONT Font() const;
  // The brush the parent picks through WM_CTLCOLOR*, else the system colour's.
  HBRUSH Colours(HDC hdc, UINT ctlColorMsg, int defaultColor) const;
  std::string Text() const;
  void Redraw() const { InvalidateRect(hwnd_, nullptr, TRUE); }
  SIZE Measure(HDC hdc, const std::string& text) const;

  HWND hwnd_;
  HFONT font_ = nullptr;
};

// The window procedure of a control class: creates T on WM_NCCREATE, deletes it after
// WM_NCDESTROY.
template <class T>
LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Control*>(GetWindowLongPtr(hwnd, 0));
  if (msg == WM_NCCREATE && !self) {
    self = new T(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
    SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(self));
  }
  if (!self) return DefWindowProc(hwnd, msg, wParam, lParam);
  LRESULT result = self->Handle(msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtr(hwnd, 0, 0);
    delete self;
  }
  return result;
}

// A BeginPaint scope with the control's font selected.
class PaintScope {
 public:
  PaintScope(HWND hwnd, HFONT font);
  ~PaintScope();
  HDC dc() const { return ps_.hdc; }
  RECT client() const { return client_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
  RECT client_{};
  HGDIOBJ oldFont_ = nullptr;
};

bool ShiftDown();
bool ControlDown();

}  // namespace platform::controls
