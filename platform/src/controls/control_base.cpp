#include "control_base.h"

namespace platform::controls {

LRESULT Control::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) Redraw();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    case WM_ERASEBKGND: return 1;  // controls paint their whole client area
    default: return Default(msg, wParam, lParam);
  }
}

void Control::Command(UINT code) const {
  HWND target = NotifyTarget();
  if (target) SendMessage(target, WM_COMMAND, MAKEWPARAM(Id(), code), reinterpret_cast<LPARAM>(hwnd_));
}

HFONT Control::Font() const { return font_ ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

HBRUSH Control::Colours(HDC hdc, UINT ctlColorMsg, int defaultColor) const {
  SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd_) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  SetBkColor(hdc, GetSysColor(defaultColor));
  HWND target = NotifyTarget();
  HBRUSH brush = nullptr;
  if (target)
    brush = reinterpret_cast<HBRUSH>(
        SendMessage(target, ctlColorMsg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd_)));
  return brush ? brush : GetSysColorBrush(defaultColor);
}

std::string Control::Text() const {
  int length = GetWindowTextLength(hwnd_);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowText(hwnd_, text.data(), length + 1)));
  return text;
}

SIZE Control::Measure(HDC hdc, const std::string& text) const {
  SIZE size{0, 0};
  GetTextExtentPoint32(hdc, text.c_str(), static_cast<int>(text.size()), &size);
  if (text.empty()) {
    TEXTMETRICA tm{};
    GetTextMetrics(hdc, &tm);
    size.cy = tm.tmHeight;
  }
  return size;
}

PaintScope::PaintScope(HWND hwnd, HFONT font) : hwnd_(hwnd) {
  BeginPaint(hwnd, &ps_);
  GetClientRect(hwnd, &client_);
  if (ps_.hdc) oldFont_ = SelectObject(ps_.hdc, font);
}

PaintScope::~PaintScope() {
  if (ps_.hdc) SelectObject(ps_.hdc, oldFont_);
  EndPaint(hwnd_, &ps_);
}

bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }
bool ControlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

}  // namespace platform::controls
