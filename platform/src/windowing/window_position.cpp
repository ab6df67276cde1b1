// Position, size, z-order, visibility, window regions and the coordinate mappings.
#include <algorithm>

#include "display/display_backend.h"
#include "gdi/device_context.h"
#include "input.h"
#include "painting.h"
#include "remote_windows.h"
#include "window_manager.h"

namespace platform::windowing {
namespace {

bool IsTopmostHandle(HWND h) { return h == HWND_TOPMOST || h == HWND_NOTOPMOST; }

// Moves a window within its sibling list by the SetWindowPos rule for insertAfter.
// Places `w` among its siblings; true when its place changed.
bool Reorder(Window* w, HWND insertAfter) {
  auto& list = Siblings(w);
  const auto before = std::find(list.begin(), list.end(), w) - list.begin();
  if (!w->parent && IsTopmostHandle(insertAfter)) {
    if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    else w->exStyle &= ~WS_EX_TOPMOST;
    insertAfter = HWND_TOP;
  }
  std::erase(list, w);
  auto position = list.begin();
  if (insertAfter == HWND_BOTTOM) {
    position = list.end();
  } else if (insertAfter == HWND_TOP || IsTopmostHandle(insertAfter)) {
    position = list.begin();
  } else {
    auto it = std::find_if(list.begin(), list.end(), [&](Window* o) { return o->handle == insertAfter; });
    position = it == list.end() ? list.begin() : it + 1;
  }
  if (!w->parent) {
    // Topmost windows stay above the others whatever was asked.
    auto firstPlain = std::find_if(list.begin(), list.end(), [](Window* o) { return !(o->exStyle & WS_EX_TOPMOST); });
    if (w->exStyle & WS_EX_TOPMOST) position = std::min(position, firstPlain);
    else position = std::max(position, firstPlain);
  }
  return list.insert(position, w) - list.begin() != before;
}

struct Applied {
  bool moved = false, sized = false, shown = false, hidden = false, zordered = false, topLevel = false;
};

Applied Apply(Window* w, const WINDOWPOS& pos) {
  Applied a;
  a.topLevel = !w->parent;
  bool wasVisible = ReallyVisible(w);
  RECT old = w->rect;
  RECT next = old;
  if (!(pos.flags & SWP_NOMOVE)) OffsetRect(&next, pos.x - old.left, pos.y - old.top);
  if (!(pos.flags & SWP_NOSIZE)) {
    next.right = next.left + std::max(pos.cx, 0);
    next.bottom = next.top + std::max(pos.cy, 0);
  }
  a.moved = next.left != old.left || next.top != old.top;
  a.sized = (next.right - next.left) != (old.right - old.left) || (next.bottom - next.top) != (old.bottom - old.top);
  if ((a.moved || a.sized) && wasVisible) ExposeInParent(w);
  if ((pos.flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
    if (wasVisible) ExposeInParent(w);
    w->style &= ~WS_VISIBLE;
    a.hidden = true;
  }
  w->rect = next;
  if ((pos.flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
    w->style |= WS_VISIBLE;
    a.shown = true;
  }
  if (!(pos.flags & SWP_NOZORDER)) {
    // Raising a window that is already in place shows nothing new: children shown again from
    // their own paint would otherwise repaint without end.
    const bool moved = Reorder(w, pos.hwndInsertAfter);
    a.zordered = moved || !w->parent;
    if (moved && w->parent && ReallyVisible(w)) ExposeInParent(w);
  }
  return a;
}

bool ActivatesOnShow(int cmd) {
  return cmd == SW_SHOWNORMAL || cmd == SW_SHOW || cmd == SW_RESTORE || cmd == SW_SHOWMAXIMIZED ||
         cmd == SW_SHOWDEFAULT || cmd == SW_SHOWMINIMIZED;
}

bool Minimizes(int cmd) {
  return cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE || cmd == SW_FORCEMINIMIZE;
}

// The next visible top-level window of the z-order other than w, for activation to pass to.
HWND NextTopLevel(HWND w) {
  auto lock = Lock();
  for (Window* top : Manager().topLevels)
    if (top->handle != w && (top->style & WS_VISIBLE) && !top->minimized && !(top->style & WS_DISABLED))
      return top->handle;
  return nullptr;
}

void PassActivationOn(HWND hwnd) {
  HWND active = GetActiveWindow();
  if (!active) return;
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    Window* a = Find(active);
    if (!w || !a || (a != w && !IsDescendant(w, a))) return;
  }
  Activate(NextTopLevel(hwnd), WA_ACTIVE);
}

BOOL Minimize(HWND hwnd, int cmd) {
  bool wasVisible;
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    wasVisible = (w->style & WS_VISIBLE) != 0;
    if (w->minimized) return wasVisible;
    w->minimized = true;
    w->style |= WS_MINIMIZE | WS_VISIBLE;
    w->restoreRect = w->rect;
  }
  if (!wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
  SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
  if (cmd != SW_SHOWMINIMIZED) PassActivationOn(hwnd);
  SyncDisplay(hwnd);
  return wasVisible;
}

BOOL Restore(HWND hwnd, int cmd) {
  RECT client;
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    w->minimized = false;
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    client = w->client;
  }
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
  UINT flags = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED;
  if (!ActivatesOnShow(cmd)) flags |= SWP_NOACTIVATE;
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, flags);
  return TRUE;
}

BOOL Maximize(HWND hwnd) {
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (!(w->style & WS_MAXIMIZE)) w->restoreRect = w->rect;
    w->style |= WS_MAXIMIZE;
    w->minimized = false;
    w->style &= ~WS_MINIMIZE;
  }
  return SetWindowPos(hwnd, HWND_TOP, work.left, work.top, work.right - work.left, work.bottom - work.top,
                      SWP_SHOWWINDOW | SWP_FRAMECHANGED);
}

// Converts between a window's client coordinates and the screen.
bool ClientOrigin(HWND hwnd, POINT& origin) {
  if (!hwnd || hwnd == GetDesktopWindow()) {
    origin = {0, 0};
    return true;
  }
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w) return false;
  origin = ClientOriginOnScreen(w);
  return true;
}

struct Metric {
  int index;
  int value;
};

}  // namespace

void RecalcClient(HWND hwnd) {
  RECT r;
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return;
    r = w->rect;
  }
  RECT calc = r;
  SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc));
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w) return;
  w->client = {calc.left - r.left, calc.top - r.top, std::max(calc.right, calc.left) - r.left,
               std::max(calc.bottom, calc.top) - r.top};
  if (!w->parent) EnsureBacking(w);
}

}  // namespace platform::windowing

using namespace platform::windowing;

extern "C" {

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  {
    auto lock = Lock();
    Window* w = FindAny(hwnd);
    if (!w) return FALSE;
    if (w->remote) {
      RemoteWindow target = *w->remote;
      lock.unlock();
      return RemoteSetPos(target, flags);
    }
  }
  WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
  if (!(flags & SWP_NOSENDCHANGING)) SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  Applied a;
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    a = Apply(w, pos);
  }
  if (a.shown) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
  if (a.hidden) SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
  if (a.sized || (flags & SWP_FRAMECHANGED)) RecalcClient(hwnd);
  bool repaint = !(flags & SWP_NOREDRAW) && (a.shown || a.sized || (flags & SWP_FRAMECHANGED) ||
                                            (a.moved && !a.topLevel) || (a.zordered && !a.topLevel));
  if (repaint && IsWindowVisible(hwnd)) Redraw(hwnd, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  {
    auto lock = Lock();
    if (Window* w = Find(hwnd)) {
      pos.x = w->rect.left;
      pos.y = w->rect.top;
      pos.cx = w->rect.right - w->rect.left;
      pos.cy = w->rect.bottom - w->rect.top;
    }
  }
  if (a.moved || a.sized || a.shown || a.hidden || a.zordered || (flags & SWP_FRAMECHANGED))
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  if (a.hidden) PassActivationOn(hwnd);
  if (a.topLevel && !(flags & SWP_NOACTIVATE) && (a.shown || (a.zordered && insertAfter == HWND_TOP)) &&
      IsWindowVisible(hwnd))
    Activate(hwnd, WA_ACTIVE);
  SyncDisplay(hwnd);
  if (a.topLevel && a.zordered) Display().raise(hwnd);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL ShowWindow(HWND hwnd, int cmd) {
  bool wasVisible;
  {
    auto lock = Lock();
    Window* w = FindAny(hwnd);
    if (!w) return FALSE;
    if (w->remote) {
      RemoteWindow target = *w->remote;
      lock.unlock();
      return RemoteShow(target, cmd);
    }
    wasVisible = (w->style & WS_VISIBLE) != 0;
  }
  if (cmd == SW_HIDE) {
    if (!wasVisible) return FALSE;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
  }
  if (Minimizes(cmd)) return Minimize(hwnd, cmd);
  if (cmd == SW_MAXIMIZE) {
    Maximize(hwnd);
    return wasVisible;
  }
  if ((cmd == SW_RESTORE || cmd == SW_SHOWNORMAL || cmd == SW_SHOWDEFAULT) && (IsIconic(hwnd) || IsZoomed(hwnd))) {
    bool zoomed = IsZoomed(hwnd);
    RECT restore{};
    {
      auto lock = Lock();
      if (Window* w = Find(hwnd)) restore = w->restoreRect;
    }
    Restore(hwnd, cmd);
    if (zoomed)
      SetWindowPos(hwnd, nullptr, restore.left, restore.top, restore.right - restore.left, restore.bottom - restore.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    return wasVisible;
  }
  UINT flags = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE;
  if (!ActivatesOnShow(cmd)) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, flags);
  return wasVisible;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  bool wasDisabled;
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    wasDisabled = (w->style & WS_DISABLED) != 0;
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) w->style &= ~WS_DISABLED;
    else w->style |= WS_DISABLED;
  }
  if (!enable) {
    // A disabled window keeps neither the focus nor the capture.
    HWND focus = GetFocus();
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(nullptr);
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  if (!rect) return FALSE;
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  *rect = ScreenRect(w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  if (!rect) return FALSE;
  if (hwnd == GetDesktopWindow()) {
    *rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return TRUE;
  }
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  *rect = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION;
  RECT in = FrameInsets(style & ~(WS_VSCROLL | WS_HSCROLL), exStyle);
  rect->left -= in.left;
  rect->top -= in.top + (menu ? GetSystemMetrics(SM_CYMENU) : 0);
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  POINT o;
  if (!point || !ClientOrigin(hwnd, o)) return FALSE;
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  POINT o;
  if (!point || !ClientOrigin(hwnd, o)) return FALSE;
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a, b;
  if (!ClientOrigin(from, a) || !ClientOrigin(to, b)) return 0;
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  SetLastError(0);
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

int GetSystemMetrics(int index) {
  auto m = platform::gdi::CurrentDisplayMetrics();
  const Metric metrics[] = {
      {SM_CXSCREEN, m.width},       {SM_CYSCREEN, m.height},        {SM_CXVSCROLL, 17},
      {SM_CYHSCROLL, 17},           {SM_CYCAPTION, 19},             {SM_CXBORDER, 1},
      {SM_CYBORDER, 1},             {SM_CXDLGFRAME, 3},             {SM_CYDLGFRAME, 3},
      {SM_CYVTHUMB, 17},            {SM_CXHTHUMB, 17},              {SM_CXICON, 32},
      {SM_CYICON, 32},              {SM_CXCURSOR, 32},              {SM_CYCURSOR, 32},
      {SM_CYMENU, 19},              {SM_CXFULLSCREEN, m.width},     {SM_CYFULLSCREEN, m.height - 19},
      {SM_CYVSCROLL, 17},           {SM_CXHSCROLL, 17},             {SM_MOUSEPRESENT, 1},
      {SM_SWAPBUTTON, 0},           {SM_CXMIN, 112},                {SM_CYMIN, 27},
      {SM_CXSIZE, 18},              {SM_CYSIZE, 18},                {SM_CXFRAME, 4},
      {SM_CYFRAME, 4},              {SM_CXDOUBLECLK, 4},            {SM_CYDOUBLECLK, 4},
      {SM_CXSMICON, 16},            {SM_CYSMICON, 16},              {SM_CXDRAG, 4},
      {SM_CYDRAG, 4},               {SM_CMOUSEBUTTONS, 3},          {SM_CXMAXIMIZED, m.width + 8},
      {SM_CYMAXIMIZED, m.height + 8}, {SM_MOUSEWHEELPRESENT, 1},    {SM_CXVIRTUALSCREEN, m.width},
      {SM_CYVIRTUALSCREEN, m.height}, {SM_CMONITORS, 1},
  };
  for (const Metric& metric : metrics)
    if (metric.index == index) return metric.value;
  return 0;
}

BOOL SystemParametersInfo(UINT action, UINT, PVOID value, UINT) {
  if (!value) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  switch (action) {
    case SPI_GETWORKAREA:
      *static_cast<RECT*>(value) = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      return TRUE;
    case SPI_GETWHEELSCROLLLINES: *static_cast<UINT*>(value) = 3; return TRUE;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
  std::optional<platform::gdi::Region> shape;
  if (region) {
    auto object = platform::gdi::LookupRegion(region);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    shape = object->region;
  }
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (ReallyVisible(w)) ExposeInParent(w);
    w->windowRegion = std::move(shape);
  }
  // The window owns the region now: the handle is gone.
  if (region) DeleteObject(region);
  if (redraw && IsWindowVisible(hwnd)) Redraw(hwnd, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  SyncDisplay(hwnd);
  return 1;
}

int GetWindowRgn(HWND hwnd, HRGN region) {
  auto target = platform::gdi::LookupRegion(region);
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w || !target || !w->windowRegion) return ERROR;
  target->region = *w->windowRegion;
  return target->region.complexity();
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL SetForegroundWindow(HWND hwnd) {
  {
    auto lock = Lock();
    Window* w = FindAny(hwnd);
    if (!w) return FALSE;
    if (w->remote) {
      RemoteWindow target = *w->remote;
      lock.unlock();
      return RemoteForeground(target);
    }
  }
  HWND top = GetAncestor(hwnd, GA_ROOT);
  if (IsIconic(top)) ShowWindow(top, SW_RESTORE);
  SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Activate(top, WA_ACTIVE);
  {
    auto lock = Lock();
    Manager().foreground = top;
  }
  return TRUE;
}

HWND GetForegroundWindow(void) {
  auto lock = Lock();
  auto& m = Manager();
  return m.foreground && m.windows.count(m.foreground) ? m.foreground : m.active;
}

}  // extern "C"
