#include "tooltip.h"

#include <algorithm>

namespace platform::controls {
namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr int kPadding = 3;

bool MouseMessage(UINT msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST; }

}  // namespace

int Tooltip::FindTool(const TOOLINFO* info) const {
  if (!info) return -1;
  for (size_t i = 0; i < tools_.size(); ++i)
    if (tools_[i].hwnd == info->hwnd && tools_[i].id == info->uId) return static_cast<int>(i);
  return -1;
}

// The tool whose window (TTF_IDISHWND) or rectangle holds the point of a mouse message.
int Tooltip::ToolAt(const MSG& msg) const {
  POINT screen{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  ClientToScreen(msg.hwnd, &screen);
  for (size_t i = 0; i < tools_.size(); ++i) {
    const Tool& t = tools_[i];
    HWND area = (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd;
    if (!IsWindow(area) || !IsWindowVisible(area)) continue;
    POINT p = screen;
    ScreenToClient(area, &p);
    RECT r = t.rect;
    if (t.flags & TTF_IDISHWND) GetClientRect(area, &r);
    if (PtInRect(&r, p)) return static_cast<int>(i);
  }
  return -1;
}

void Tooltip::Relay(const MSG* msg) {
  if (!msg || !MouseMessage(msg->message) || !IsWindow(msg->hwnd)) return;
  if (msg->message != WM_MOUSEMOVE) {
    // A click ends the tip until the mouse has left the tool: what the click opened may stand
    // over the tool by the time the tip would show again.
    Pop();
    current_ = active_ ? ToolAt(*msg) : -1;
    return;
  }
  cursor_ = {GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
  ClientToScreen(msg->hwnd, &cursor_);
  int at = active_ ? ToolAt(*msg) : -1;
  if (at == current_) return;
  bool wasShown = shown_;
  Pop();
  current_ = at;
  if (at >= 0) SetTimer(hwnd_, kShowTimer, static_cast<UINT>(wasShown ? reshow_ : initial_), nullptr);
}

SIZE Tooltip::TipSize(HDC dc) const {
  const std::string& text = tools_[static_cast<size_t>(current_)].text;
  RECT r{0, 0, maxWidth_ > 0 ? maxWidth_ : 10000, 0};
  DrawText(dc, text.c_str(), -1, &r, DT_CALCRECT | (maxWidth_ > 0 ? DT_WORDBREAK : DT_SINGLELINE) | DT_NOPREFIX);
  return SIZE{r.right + 2 * kPadding + 2, r.bottom + 2 * kPadding};
}

void Tooltip::Show() {
  KillTimer(hwnd_, kShowTimer);
  if (current_ < 0 || static_cast<size_t>(current_) >= tools_.size()) return;
  HDC dc = GetDC(hwnd_);
  HGDIOBJ old = SelectObject(dc, Font());
  SIZE size = TipSize(dc);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  SetWindowPos(hwnd_, HWND_TOPMOST, cursor_.x, cursor_.y + 20, size.cx, size.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  shown_ = true;
  Redraw();
  SetTimer(hwnd_, kPopTimer, static_cast<UINT>(autopop_), nullptr);
}

void Tooltip::Pop() {
  KillTimer(hwnd_, kShowTimer);
  KillTimer(hwnd_, kPopTimer);
  if (shown_) ShowWindow(hwnd_, SW_HIDE);
  shown_ = false;
}

LRESULT Tooltip::AddTool(const TOOLINFO* info) {
  if (!info) return FALSE;
  Tool tool{info->uFlags, info->hwnd, info->uId, info->rect, ""};
  if (info->lpszText && !IS_INTRESOURCE(info->lpszText) && info->lpszText != reinterpret_cast<LPSTR>(-1))
    tool.text = info->lpszText;
  int existing = FindTool(info);
  if (existing >= 0) tools_[static_cast<size_t>(existing)] = tool;
  else tools_.push_back(tool);
  return TRUE;
}

LRESULT Tooltip::ToolMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* info = reinterpret_cast<TOOLINFO*>(lParam);
  switch (msg) {
    case TTM_ADDTOOL: return AddTool(info);
    case TTM_DELTOOL: {
      int at = FindTool(info);
      if (at < 0) return 0;
      if (at == current_) {
        Pop();
        current_ = -1;
      } else if (at < current_) {
        --current_;
      }
      tools_.erase(tools_.begin() + at);
      return 0;
    }
    case TTM_ACTIVATE:
      active_ = wParam != 0;
      if (!active_) {
        Pop();
        current_ = -1;
      }
      return 0;
    case TTM_RELAYEVENT: Relay(reinterpret_cast<const MSG*>(lParam)); return 0;
    case TTM_SETMAXTIPWIDTH: {
      int old = maxWidth_;
      maxWidth_ = static_cast<int>(lParam);
      return old;
    }
    case TTM_GETMAXTIPWIDTH: return maxWidth_;
    case TTM_SETDELAYTIME: {
      int value = static_cast<SHORT>(LOWORD(lParam));
      if (wParam == TTDT_AUTOMATIC) {
        initial_ = value < 0 ? 500 : value;
        autopop_ = initial_ * 10;
        reshow_ = initial_ / 5;
      } else if (wParam == TTDT_INITIAL) {
        initial_ = value < 0 ? 500 : value;
      } else if (wParam == TTDT_AUTOPOP) {
        autopop_ = value < 0 ? 5000 : value;
      } else if (wParam == TTDT_RESHOW) {
        reshow_ = value < 0 ? 100 : value;
      }
      return 0;
    }
    case TTM_GETDELAYTIME:
      return wParam == TTDT_INITIAL ? initial_ : wParam == TTDT_AUTOPOP ? autopop_ : reshow_;
    case TTM_UPDATETIPTEXT: {
      int at = FindTool(info);
      if (at >= 0 && info->lpszText && !IS_INTRESOURCE(info->lpszText)) tools_[static_cast<size_t>(at)].text = info->lpszText;
      if (at == current_ && shown_) Show();
      return 0;
    }
    case TTM_NEWTOOLRECT: {
      int at = FindTool(info);
      if (at >= 0) tools_[static_cast<size_t>(at)].rect = info->rect;
      return 0;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(tools_.size());
    case TTM_GETCURRENTTOOL:
    case TTM_GETTOOLINFO: {
      int at = msg == TTM_GETCURRENTTOOL ? (shown_ ? current_ : -1) : FindTool(info);
      if (at < 0) return FALSE;
      if (info) {
        const Tool& t = tools_[static_cast<size_t>(at)];
        info->uFlags = t.flags;
        info->hwnd = t.hwnd;
        info->uId = t.id;
        info->rect = t.rect;
      }
      return TRUE;
    }
    case TTM_POP: Pop(); return 0;
    default: return 0;
  }
}

void Tooltip::Paint() {
  PaintScope paint(hwnd_, Font());
  HDC dc = paint.dc();
  if (!dc) return;
  RECT r = paint.client();
  FillRect(dc, &r, GetSysColorBrush(COLOR_INFOBK));
  FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (current_ < 0 || static_cast<size_t>(current_) >= tools_.size()) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  InflateRect(&r, -kPadding, -kPadding);
  const std::string& text = tools_[static_cast<size_t>(current_)].text;
  DrawText(dc, text.c_str(), -1, &r, (maxWidth_ > 0 ? DT_WORDBREAK : DT_SINGLELINE) | DT_NOPREFIX);
}

LRESULT Tooltip::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg >= TTM_ACTIVATE && msg <= TTM_POP) return ToolMessage(msg, wParam, lParam);
  switch (msg) {
    case WM_TIMER:
      if (wParam == kShowTimer) Show();
      else if (wParam == kPopTimer) Pop();
      return 0;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_PAINT: Paint(); return 0;
    default: return Control::Handle(msg, wParam, lParam);
  }
}

}  // namespace platform::controls
