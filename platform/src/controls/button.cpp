#include "button.h"

namespace platform::controls {
namespace {

constexpr int kBox = 13;

}  // namespace

// Auto buttons change their own state before the parent hears of the click.
void Button::Click() {
  switch (Kind()) {
    case BS_AUTOCHECKBOX: SendMessage(hwnd_, BM_SETCHECK, check_ ? BST_UNCHECKED : BST_CHECKED, 0); break;
    case BS_AUTO3STATE: SendMessage(hwnd_, BM_SETCHECK, (check_ + 1) % 3, 0); break;
    case BS_AUTORADIOBUTTON: {
      HWND parent = GetParent(hwnd_);
      for (HWND other = parent ? GetNextDlgGroupItem(parent, hwnd_, FALSE) : nullptr; other && other != hwnd_;
           other = GetNextDlgGroupItem(parent, other, FALSE))
        if ((SendMessage(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
      SendMessage(hwnd_, BM_SETCHECK, BST_CHECKED, 0);
      break;
    }
    default: break;
  }
  Command(BN_CLICKED);
}

void Button::SetPushed(bool pushed) {
  if (pushed == pushed_) return;
  pushed_ = pushed;
  Redraw();
}

void Button::PaintMark(HDC dc, const RECT& box) {
  if (IsRadio()) {
    HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    if (check_) {
      SelectObject(dc, GetSysColorBrush(COLOR_WINDOWTEXT));
      Ellipse(dc, box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    return;
  }
  RECT r = box;
  FillRect(dc, &r, GetSysColorBrush(check_ == BST_INDETERMINATE ? COLOR_3DFACE : COLOR_WINDOW));
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
  if (!check_) return;
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  POINT tick[3] = {{box.left + 3, box.top + 6}, {box.left + 5, box.top + 9}, {box.left + 10, box.top + 3}};
  Polyline(dc, tick, 3);
  for (POINT& p : tick) ++p.y;
  Polyline(dc, tick, 3);
  SelectObject(dc, oldPen);
}

void Button::Paint() {
  PaintScope paint(hwnd_, Font());
  HDC dc = paint.dc();
  if (!dc) return;
  RECT r = paint.client();
  std::string text = Text();
  SetBkMode(dc, TRANSPARENT);
  if (IsPush()) {
    HBRUSH face = Colours(dc, WM_CTLCOLORBTN, COLOR_3DFACE);
    FillRect(dc, &r, face);
    if (Kind() == BS_DEFPUSHBUTTON) {
      FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      InflateRect(&r, -1, -1);
    }
    DrawEdge(dc, &r, pushed_ ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    if (pushed_) OffsetRect(&r, 1, 1);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd_) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawText(dc, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (focused_) {
      InflateRect(&r, -4, -4);
      DrawFocusRect(dc, &r);
    }
    return;
  }
  FillRect(dc, &r, Colours(dc, WM_CTLCOLORSTATIC, COLOR_3DFACE));
  if (Kind() == BS_GROUPBOX) {
    SIZE size = Measure(dc, text);
    RECT frame{r.left, r.top + size.cy / 2, r.right, r.bottom};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    RECT label{r.left + 8, r.top, r.left + 12 + size.cx, r.top + size.cy};
    FillRect(dc, &label, GetSysColorBrush(COLOR_3DFACE));
    TextOut(dc, r.left + 10, r.top, text.c_str(), static_cast<int>(text.size()));
    return;
  }
  int top = (r.bottom - kBox) / 2;
  bool left = (Style() & BS_LEFTTEXT) != 0;
  RECT box{left ? r.right - kBox : 0, top, left ? r.right : kBox, top + kBox};
  PaintMark(dc, box);
  RECT label{left ? 0 : kBox + 4, r.top, left ? r.right - kBox - 4 : r.right, r.bottom};
  DrawText(dc, text.c_str(), -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (focused_) DrawFocusRect(dc, &label);
}

LRESULT Button::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE:
      if (Kind() == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (Kind() == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (IsRadio()) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (Kind() == BS_GROUPBOX) return DLGC_STATIC;
      return DLGC_BUTTON;
    case BM_GETCHECK: return check_;
    case BM_SETCHECK:
      if (check_ != wParam) {
        check_ = static_cast<UINT>(wParam) & 3;
        Redraw();
      }
      return 0;
    case BM_GETSTATE: return check_ | (pushed_ ? BST_PUSHED : 0) | (focused_ ? BST_FOCUS : 0);
    case BM_SETSTATE: SetPushed(wParam != 0); return 0;
    case BM_SETSTYLE:
      SetWindowLong(hwnd_, GWL_STYLE, static_cast<LONG>((Style() & ~0xFFFFu) | (wParam & 0xFFFF)));
      if (LOWORD(lParam)) Redraw();
      return 0;
    case BM_CLICK: Click(); return 0;
    case WM_SETTEXT: {
      LRESULT r = Default(msg, wParam, lParam);
      Redraw();
      return r;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (Kind() == BS_GROUPBOX) return 0;
      SetFocus(hwnd_);
      SetCapture(hwnd_);
      tracking_ = true;
      SetPushed(true);
      return 0;
    case WM_MOUSEMOVE:
      if (tracking_) {
        RECT r;
        GetClientRect(hwnd_, &r);
        SetPushed(PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!tracking_) return 0;
      tracking_ = false;
      bool inside = pushed_;
      SetPushed(false);
      ReleaseCapture();
      if (inside) Click();
      return 0;
    }
    case WM_CAPTURECHANGED:
      tracking_ = false;
      SetPushed(false);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) SetPushed(true);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && pushed_) {
        SetPushed(false);
        Click();
      }
      return 0;
    case WM_SETFOCUS: focused_ = true; Redraw(); return 0;
    case WM_KILLFOCUS: focused_ = false; SetPushed(false); Redraw(); return 0;
    case WM_ENABLE: Redraw(); return 0;
    case WM_NCHITTEST:
      if (Kind() == BS_GROUPBOX) return HTTRANSPARENT;
      return Default(msg, wParam, lParam);
    case WM_PAINT: Paint(); return 0;
    default: return Control::Handle(msg, wParam, lParam);
  }
}

}  // namespace platform::controls
