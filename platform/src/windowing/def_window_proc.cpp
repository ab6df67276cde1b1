// The default window procedure: frame, hit-testing, painting defaults, text, closing,
// activation and the system keys.
#include <cstring>

#include "display/display_backend.h"
#include "input.h"
#include "painting.h"
#include "window_manager.h"

namespace platform::windowing {
namespace {

struct Frame {
  DWORD style = 0, exStyle = 0;
  RECT window{};  // screen
  RECT client{};  // screen
  std::optional<gdi::Region> shape;  // window coordinates
  HWND parent = nullptr;
  bool child = false;
  bool active = false;
  std::string text;
  HBRUSH background = nullptr;
  HCURSOR cursor = nullptr;
};

bool ReadFrame(HWND hwnd, Frame& f) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w) return false;
  f.style = w->style;
  f.exStyle = w->exStyle;
  f.window = ScreenRect(w);
  POINT c = ClientOriginOnScreen(w);
  f.client = {c.x, c.y, c.x + w->client.right - w->client.left, c.y + w->client.bottom - w->client.top};
  f.shape = w->windowRegion;
  f.parent = w->parent ? w->parent->handle : nullptr;
  f.child = (w->style & WS_CHILD) != 0;
  f.active = Manager().active == TopLevelOf(w)->handle;
  f.text = w->text;
  f.background = w->cls->background;
  f.cursor = w->cls->cursor;
  return true;
}

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

LRESULT HitTest(HWND hwnd, POINT p) {
  Frame f;
  if (!ReadFrame(hwnd, f)) return HTNOWHERE;
  if (!Inside(f.window, p)) return HTNOWHERE;
  if (f.shape && !f.shape->contains(p.x - f.window.left, p.y - f.window.top)) return HTNOWHERE;
  if (Inside(f.client, p)) return HTCLIENT;
  RECT in = FrameInsets(f.style, f.exStyle);
  RECT inner{f.window.left + in.left, f.window.top + in.top, f.window.right - in.right, f.window.bottom - in.bottom};
  if ((f.style & WS_CAPTION) == WS_CAPTION && p.y < inner.top && p.y >= f.window.top + in.left &&
      p.x >= inner.left && p.x < inner.right)
    return HTCAPTION;
  if ((f.style & WS_VSCROLL) && p.x >= f.client.right && p.x < inner.right + 17 && p.y >= inner.top &&
      p.y < f.client.bottom)
    return HTVSCROLL;
  if ((f.style & WS_HSCROLL) && p.y >= f.client.bottom && p.x >= inner.left && p.x < f.client.right) return HTHSCROLL;
  return HTBORDER;
}

HBRUSH BrushOf(HBRUSH brush) {
  uintptr_t value = reinterpret_cast<uintptr_t>(brush);
  // Classes may name a system colour as COLOR_* + 1.
  if (value > 0 && value <= COLOR_MENUBAR + 1) return GetSysColorBrush(static_cast<int>(value - 1));
  return brush;
}

void PaintFrame(HWND hwnd) {
  Frame f;
  if (!ReadFrame(hwnd, f)) return;
  RECT in = FrameInsets(f.style, f.exStyle);
  if (in.left == 0 && in.top == 0 && in.right == 0 && in.bottom == 0) return;
  HDC hdc = GetWindowDC(hwnd);
  if (!hdc) return;
  int width = f.window.right - f.window.left, height = f.window.bottom - f.window.top;
  RECT all{0, 0, width, height};
  if (in.left > 0) {
    FrameRect(hdc, &all, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT inner = all;
    InflateRect(&inner, -1, -1);
    for (int i = 1; i < in.left && inner.right > inner.left; ++i) {
      FrameRect(hdc, &inner, GetSysColorBrush(COLOR_3DFACE));
      InflateRect(&inner, -1, -1);
    }
  }
  if ((f.style & WS_CAPTION) == WS_CAPTION) {
    RECT caption{in.left, in.left, width - in.right, in.top};
    FillRect(hdc, &caption, GetSysColorBrush(f.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_CAPTIONTEXT));
    RECT text = caption;
    text.left += 4;
    DrawText(hdc, f.text.c_str(), -1, &text, 0x0020 | 0x0004 | 0x8000);  // single line, centred vertically, ellipsis
  }
  RECT client{f.client.left - f.window.left, f.client.top - f.window.top, f.client.right - f.window.left,
              f.client.bottom - f.window.top};
  if (f.style & WS_VSCROLL) {
    RECT bar{client.right, client.top, width - in.left, client.bottom};
    FillRect(hdc, &bar, GetSysColorBrush(COLOR_SCROLLBAR));
  }
  if (f.style & WS_HSCROLL) {
    RECT bar{client.left, client.bottom, width - in.right, height - in.left};
    FillRect(hdc, &bar, GetSysColorBrush(COLOR_SCROLLBAR));
  }
  ReleaseDC(hwnd, hdc);
}

LRESULT EraseBackground(HWND hwnd, HDC hdc) {
  Frame f;
  if (!ReadFrame(hwnd, f) || !f.background) return 0;
  RECT client{0, 0, f.client.right - f.client.left, f.client.bottom - f.client.top};
  FillRect(hdc, &client, BrushOf(f.background));
  return 1;
}

LRESULT SetCursorDefault(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  Frame f;
  if (!ReadFrame(hwnd, f)) return FALSE;
  if (f.child && f.parent && SendMessage(f.parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  short hit = static_cast<short>(LOWORD(lParam));
  if (hit == HTCLIENT && f.cursor) SetCursor(f.cursor);
  else if (hit != HTERROR) SetCursor(LoadCursor(nullptr, IDC_ARROW));
  return FALSE;
}

LRESULT CtlColor(HDC hdc, int background) {
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(hdc, GetSysColor(background));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

LRESULT CopyText(HWND hwnd, WPARAM size, LPARAM buffer) {
  char* out = reinterpret_cast<char*>(buffer);
  if (!out || size == 0) return 0;
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w) return 0;
  size_t n = std::min(w->text.size(), static_cast<size_t>(size - 1));
  std::memcpy(out, w->text.data(), n);
  out[n] = 0;
  return static_cast<LRESULT>(n);
}

LRESULT StoreText(HWND hwnd, LPARAM text) {
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    w->text = text ? reinterpret_cast<const char*>(text) : "";
    w->framePending = (w->style & WS_CAPTION) == WS_CAPTION;
  }
  SyncDisplay(hwnd);
  return TRUE;
}

HWND TopOf(HWND hwnd) { return GetAncestor(hwnd, GA_ROOT); }

LRESULT SysCommand(HWND hwnd, WPARAM command) {
  switch (command & 0xFFF0) {
    case SC_CLOSE: return SendMessage(hwnd, WM_CLOSE, 0, 0);
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
    default: return 0;
  }
}

LRESULT ToParent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Frame f;
  if (!ReadFrame(hwnd, f) || !f.child || !f.parent) return 0;
  return SendMessage(f.parent, msg, wParam, lParam);
}

LRESULT WindowPosChanged(HWND hwnd, const WINDOWPOS* pos) {
  if (!pos) return 0;
  RECT client{};
  GetClientRect(hwnd, &client);
  if (!(pos->flags & SWP_NOSIZE) || (pos->flags & SWP_FRAMECHANGED))
    SendMessage(hwnd, WM_SIZE, IsIconic(hwnd) ? SIZE_MINIMIZED : SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  if (!(pos->flags & SWP_NOMOVE)) {
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    HWND parent = GetAncestor(hwnd, GA_PARENT);
    if (parent != GetDesktopWindow()) ScreenToClient(parent, &origin);
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  }
  return 0;
}

}  // namespace
}  // namespace platform::windowing

using namespace platform::windowing;

extern "C" {

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_NCCALCSIZE: {
      RECT* r = reinterpret_cast<RECT*>(lParam);
      Frame f;
      if (!r || !ReadFrame(hwnd, f)) return 0;
      RECT in = FrameInsets(f.style, f.exStyle);
      r->left += in.left;
      r->top += in.top;
      r->right -= in.right;
      r->bottom -= in.bottom;
      return 0;
    }
    case WM_NCHITTEST: return HitTest(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: PaintFrame(hwnd); return 0;
    case WM_NCACTIVATE: {
      Redraw(hwnd, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
      return TRUE;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return EraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_SETTEXT: return StoreText(hwnd, lParam);
    case WM_GETTEXT: return CopyText(hwnd, wParam, lParam);
    case WM_GETTEXTLENGTH: {
      auto lock = Lock();
      Window* w = Find(hwnd);
      return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETCURSOR: return SetCursorDefault(hwnd, wParam, lParam);
    case WM_MOUSEACTIVATE: {
      LRESULT fromParent = ToParent(hwnd, msg, wParam, lParam);
      return fromParent ? fromParent : MA_ACTIVATE;
    }
    case WM_NCLBUTTONDOWN:
      if (wParam == HTCAPTION) {
        SetForegroundWindow(TopOf(hwnd));
        BeginCaptionMove(TopOf(hwnd), {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      }
      return 0;
    case WM_NCLBUTTONDBLCLK: return 0;
    case WM_SYSCOMMAND: return SysCommand(hwnd, wParam);
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & (1 << 29))) SendMessage(TopOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSKEYUP:
      if (wParam == VK_MENU || wParam == VK_F10) SendMessage(TopOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    case WM_SYSCHAR:
      if (wParam != VK_SPACE && wParam != VK_RETURN) SendMessage(TopOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, wParam);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hwnd);
      return 0;
    case WM_WINDOWPOSCHANGED: return WindowPosChanged(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: return CtlColor(reinterpret_cast<HDC>(wParam), COLOR_WINDOW);
    case WM_CTLCOLORSCROLLBAR: return CtlColor(reinterpret_cast<HDC>(wParam), COLOR_SCROLLBAR);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: return CtlColor(reinterpret_cast<HDC>(wParam), COLOR_3DFACE);
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
    case WM_HELP: return ToParent(hwnd, msg, wParam, lParam);
    default: return 0;
  }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc) return DefWindowProc(hwnd, msg, wParam, lParam);
  return proc(hwnd, msg, wParam, lParam);
}

}  // extern "C"
