// Mouse and keyboard input turned into window messages; capture, focus and activation.
#include "input.h"

#include <cstdlib>
#include <set>

#include "clock.h"
#include "display/display_backend.h"
#include "message_queue.h"
#include "platform/sync.h"
#include "window_manager.h"

namespace platform::windowing {
namespace {

struct ButtonInfo {
  int vk;
  UINT down, up, dblclk;
  UINT ncDown, ncUp, ncDblclk;
  WPARAM mk;
};

// Buttons 1 left, 2 right, 3 middle.
const ButtonInfo kButtons[] = {
    {VK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK, MK_LBUTTON},
    {VK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_NCRBUTTONDBLCLK, MK_RBUTTON},
    {VK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_NCMBUTTONDOWN, WM_NCMBUTTONUP, WM_NCMBUTTONDBLCLK, MK_MBUTTON},
};

struct ClickMemory {
  HWND hwnd = nullptr;
  int button = 0;
  DWORD time = 0;
  POINT where{0, 0};
};

struct MoveState {
  HWND hwnd = nullptr;
  POINT grab{0, 0};
};

// Only the UI thread feeds input; these need no lock of their own.
ClickMemory lastClick;
MoveState moving;

bool Down(int vk) { return (Manager().keys[vk & 0xFF] & 0x80) != 0; }

WPARAM MouseKeys() {
  auto lock = Lock();
  WPARAM keys = 0;
  for (const ButtonInfo& b : kButtons)
    if (Down(b.vk)) keys |= b.mk;
  if (Down(VK_SHIFT)) keys |= MK_SHIFT;
  if (Down(VK_CONTROL)) keys |= MK_CONTROL;
  return keys;
}

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool ContainsPoint(const Window* w, POINT screen) {
  RECT r = ScreenRect(w);
  if (!Inside(r, screen)) return false;
  return !w->windowRegion || w->windowRegion->contains(screen.x - r.left, screen.y - r.top);
}

Window* DeepestChild(Window* w, POINT screen, const std::set<HWND>& skip) {
  POINT c = ClientOriginOnScreen(w);
  RECT client{c.x, c.y, c.x + w->client.right - w->client.left, c.y + w->client.bottom - w->client.top};
  if (!Inside(client, screen)) return w;
  for (Window* child : w->children) {
    if (skip.count(child->handle) || !(child->style & WS_VISIBLE) || !ContainsPoint(child, screen)) continue;
    if (child->style & WS_DISABLED) return w;
    return DeepestChild(child, screen, skip);
  }
  return w;
}

HWND GeometryHit(POINT screen, const std::set<HWND>& skip) {
  auto lock = Lock();
  for (Window* top : Manager().topLevels) {
    if (skip.count(top->handle) || !(top->style & WS_VISIBLE) || top->minimized || !ContainsPoint(top, screen))
      continue;
    return DeepestChild(top, screen, skip)->handle;
  }
  return nullptr;
}

bool OwnThread(HWND hwnd) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  return w && w->thread == GetCurrentThreadId();
}

// The window under a point and its hit-test code; windows answering HTTRANSPARENT let the
// point through to what lies beneath.
HWND HitTarget(POINT screen, int& hit) {
  std::set<HWND> skip;
  for (;;) {
    HWND h = GeometryHit(screen, skip);
    if (!h) return nullptr;
    hit = OwnThread(h) ? static_cast<int>(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y))) : HTCLIENT;
    if (hit != HTTRANSPARENT) return h;
    skip.insert(h);
  }
}

POINT ToClient(HWND hwnd, POINT screen) {
  ScreenToClient(hwnd, &screen);
  return screen;
}

LPARAM PointParam(POINT p) { return MAKELPARAM(p.x, p.y); }

void EndTrackingIfLeft(HWND target, int hit) {
  TrackState t;
  {
    auto lock = Lock();
    t = Manager().track;
  }
  if (!t.hwnd || !(t.flags & TME_LEAVE)) return;
  bool nonclient = (t.flags & TME_NONCLIENT) != 0;
  if (t.hwnd == target && (nonclient ? hit != HTCLIENT : hit == HTCLIENT)) return;
  PostToWindow(t.hwnd, nonclient ? 0x02A2 : WM_MOUSELEAVE, 0, 0);  // WM_NCMOUSELEAVE
  auto lock = Lock();
  Manager().track = TrackState{};
}

void RestartHover(POINT screen) {
  auto lock = Lock();
  TrackState& t = Manager().track;
  if (!(t.flags & TME_HOVER)) return;
  if (std::abs(screen.x - t.hoverPoint.x) > 2 || std::abs(screen.y - t.hoverPoint.y) > 2) {
    t.hoverPoint = screen;
    t.hoverStart = TickNow();
  }
}

bool IsDoubleClick(HWND hwnd, int button, POINT screen, DWORD now) {
  bool dbl = lastClick.hwnd == hwnd && lastClick.button == button && now - lastClick.time <= GetDoubleClickTime() &&
             std::abs(screen.x - lastClick.where.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
             std::abs(screen.y - lastClick.where.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  if (dbl) lastClick = ClickMemory{};
  else lastClick = ClickMemory{hwnd, button, now, screen};
  return dbl;
}

bool ClassWantsDoubleClicks(HWND hwnd) { return (GetClassLongPtr(hwnd, GCL_STYLE) & CS_DBLCLKS) != 0; }

// WM_MOUSEACTIVATE for a press on an inactive top-level window; true when the click is eaten.
bool MouseActivate(HWND target, int hit, UINT msg) {
  HWND top = GetAncestor(target, GA_ROOT);
  if (!top || top == GetActiveWindow()) return false;
  LRESULT r = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hit, msg));
  if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) {
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Activate(top, WA_CLICKACTIVE);
  }
  return r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT;
}

// Whether `hwnd` lies in a disabled top-level window: one waiting for its modal box takes no
// mouse input.
bool InDisabledTopLevel(HWND hwnd) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  return w && (TopLevelOf(w)->style & WS_DISABLED);
}

// The topmost visible, enabled window `top` owns, directly or through other owned windows: the
// box it waits for.
HWND EnabledOwnedWindow(HWND top) {
  auto lock = Lock();
  Window* owner = Find(top);
  if (!owner) return nullptr;
  for (Window* w : Manager().topLevels) {
    if (w == owner || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED) || w->minimized) continue;
    for (Window* o = w->owner; o; o = o->owner)
      if (o == owner) return w->handle;
  }
  return nullptr;
}

// A press on a disabled top-level window brings its modal box forward instead.
void BringModalBoxForward(HWND pressed) {
  HWND box = EnabledOwnedWindow(GetAncestor(pressed, GA_ROOT));
  if (!box) return;
  SetWindowPos(box, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Activate(box, WA_CLICKACTIVE);
}

void SetKey(int vk, bool down) {
  BYTE& k = Manager().keys[vk & 0xFF];
  if (down && !(k & 0x80)) k ^= 0x01;
  k = static_cast<BYTE>(down ? (k | 0x80) : (k & ~0x80));
}

// The generic key of a left/right key, and the other way round.
int GenericKey(int vk) {
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) return VK_SHIFT;
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) return VK_CONTROL;
  if (vk == VK_LMENU || vk == VK_RMENU) return VK_MENU;
  return vk;
}

HWND OtherFocusAfter(HWND gone) {
  auto lock = Lock();
  auto& m = Manager();
  Window* g = Find(gone);
  auto within = [&](HWND h) {
    Window* w = h ? Find(h) : nullptr;
    return w && g && (w == g || IsDescendant(g, w));
  };
  return within(m.focus) ? m.focus : nullptr;
}

}  // namespace

void InputMouseMove(POINT screen) {
  {
    auto lock = Lock();
    Manager().cursor = screen;
  }
  if (moving.hwnd) {
    if (!IsWindow(moving.hwnd)) moving = MoveState{};
    else {
      SetWindowPos(moving.hwnd, nullptr, screen.x - moving.grab.x, screen.y - moving.grab.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return;
    }
  }
  RestartHover(screen);
  HWND capture = GetCapture();
  int hit = HTCLIENT;
  HWND target = capture ? capture : HitTarget(screen, hit);
  if (!capture && target && InDisabledTopLevel(target)) target = nullptr;
  EndTrackingIfLeft(target, hit);
  if (!target) return;
  if (!capture) SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, WM_MOUSEMOVE));
  if (hit == HTCLIENT) PostToWindow(target, WM_MOUSEMOVE, MouseKeys(), PointParam(ToClient(target, screen)));
  else PostToWindow(target, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), PointParam(screen));
}

void InputMouseButton(int button, bool down) { InputMouseButton(button, down, TickNow()); }

void InputMouseButton(int button, bool down, DWORD pressedAt) {
  if (button < 1 || button > 3) return;
  const ButtonInfo& b = kButtons[button - 1];
  POINT screen;
  {
    auto lock = Lock();
    SetKey(b.vk, down);
    screen = Manager().cursor;
  }
  if (moving.hwnd && !down && button == 1) {
    moving = MoveState{};
    return;
  }
  HWND capture = GetCapture();
  int hit = HTCLIENT;
  HWND target = capture ? capture : HitTarget(screen, hit);
  if (!target) return;
  if (!capture && InDisabledTopLevel(target)) {
    if (down) BringModalBoxForward(target);
    return;
  }
  UINT msg = hit == HTCLIENT ? (down ? b.down : b.up) : (down ? b.ncDown : b.ncUp);
  if (down && !capture) {
    if (MouseActivate(target, hit, msg)) return;
    if (!IsWindowEnabled(target)) return;
    SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, msg));
  }
  if (down && IsDoubleClick(target, button, screen, pressedAt) && (hit != HTCLIENT || ClassWantsDoubleClicks(target)))
    msg = hit == HTCLIENT ? b.dblclk : b.ncDblclk;
  if (hit == HTCLIENT) PostToWindow(target, msg, MouseKeys(), PointParam(ToClient(target, screen)));
  else PostToWindow(target, msg, static_cast<WPARAM>(hit), PointParam(screen));
}

void InputMouseWheel(int delta) {
  POINT screen;
  {
    auto lock = Lock();
    screen = Manager().cursor;
  }
  HWND target = GetFocus();
  int hit = HTCLIENT;
  if (!target) target = HitTarget(screen, hit);
  if (!target || InDisabledTopLevel(target)) return;
  PostToWindow(target, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(), delta), PointParam(screen));
}

void InputKey(UINT vk, bool down) {
  vk &= 0xFF;
  bool wasDown, alt, ctrl;
  {
    auto lock = Lock();
    wasDown = Down(static_cast<int>(vk));
    SetKey(static_cast<int>(vk), down);
    int generic = GenericKey(static_cast<int>(vk));
    if (generic != static_cast<int>(vk)) SetKey(generic, down);
    alt = Down(VK_MENU);
    ctrl = Down(VK_CONTROL);
  }
  HWND focus = GetFocus();
  HWND target = focus ? focus : GetActiveWindow();
  if (!target) return;
  bool sys = (alt && !ctrl) || vk == VK_F10 || !focus;
  UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM lParam = 1 | (static_cast<LPARAM>(MapVirtualKey(vk, 0) & 0xFF) << 16);
  if (alt) lParam |= 1L << 29;
  if (wasDown) lParam |= 1L << 30;
  if (!down) lParam |= 1L << 31 | 1L << 30;
  PostToWindow(target, msg, vk, static_cast<LPARAM>(static_cast<DWORD>(lParam)));
}

void InputChars(const char* text) {
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  if (!target || !text) return;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    PostToWindow(target, WM_CHAR, *p, 1);
}

void InputWindowGone(HWND hwnd) {
  auto within = [&](HWND h) { return h && (h == hwnd || IsChild(hwnd, h)); };
  if (within(GetCapture())) ReleaseCapture();
  if (moving.hwnd == hwnd) moving = MoveState{};
  if (lastClick.hwnd == hwnd) lastClick = ClickMemory{};
  if (OtherFocusAfter(hwnd)) SetFocus(nullptr);
  {
    auto lock = Lock();
    auto& m = Manager();
    if (within(m.track.hwnd)) m.track = TrackState{};
    if (m.foreground == hwnd) m.foreground = nullptr;
  }
  if (within(GetActiveWindow())) {
    HWND next = nullptr;
    {
      auto lock = Lock();
      for (Window* top : Manager().topLevels)
        if (top->handle != hwnd && (top->style & WS_VISIBLE) && !top->minimized && !top->destroying) {
          next = top->handle;
          break;
        }
    }
    Activate(next, WA_ACTIVE);
  }
}

bool HoverPending() {
  auto lock = Lock();
  return (Manager().track.flags & TME_HOVER) != 0;
}

bool TakeHoverMessage(DWORD thread, MSG& out) {
  auto lock = Lock();
  auto& m = Manager();
  TrackState& t = m.track;
  if (!(t.flags & TME_HOVER)) return false;
  Window* w = Find(t.hwnd);
  if (!w || w->thread != thread) return false;
  if (TickNow() - t.hoverStart < t.hoverTime) return false;
  t.flags &= ~TME_HOVER;
  POINT p = m.cursor;
  POINT o = ClientOriginOnScreen(w);
  out = MSG{t.hwnd, WM_MOUSEHOVER, MouseKeys(), MAKELPARAM(p.x - o.x, p.y - o.y), TickNow(), p};
  if (!t.flags) t = TrackState{};
  return true;
}

void BeginCaptionMove(HWND hwnd, POINT screen) {
  RECT r;
  if (!GetWindowRect(hwnd, &r)) return;
  moving = MoveState{hwnd, {screen.x - r.left, screen.y - r.top}};
}

HWND Activate(HWND top, int how) {
  HWND old;
  {
    auto lock = Lock();
    auto& m = Manager();
    old = m.active;
    if (old == top) return old;
    if (top) {
      Window* w = Find(top);
      if (!w || w->parent) return old;
    }
    m.active = top;
    if (top) m.foreground = top;
  }
  if (old && IsWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)), reinterpret_cast<LPARAM>(top));
  }
  if (top) {
    SendMessage(top, WM_NCACTIVATE, TRUE, 0);
    SendMessage(top, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(top)), reinterpret_cast<LPARAM>(old));
  } else if (GetFocus()) {
    SetFocus(nullptr);
  }
  return old;
}

}  // namespace platform::windowing

using namespace platform::windowing;

extern "C" {

HWND SetCapture(HWND hwnd) {
  HWND old;
  {
    auto lock = Lock();
    if (!Find(hwnd)) return nullptr;
    old = Manager().capture;
    Manager().capture = hwnd;
  }
  if (old && old != hwnd) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture(void) {
  HWND old;
  {
    auto lock = Lock();
    old = Manager().capture;
    Manager().capture = nullptr;
  }
  if (old) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture(void) {
  auto lock = Lock();
  return Manager().capture;
}

HWND SetFocus(HWND hwnd) {
  if (hwnd) {
    HWND top = GetAncestor(hwnd, GA_ROOT);
    if (!top) return nullptr;
    if (top != GetActiveWindow()) Activate(top, WA_ACTIVE);
    if (!IsWindow(hwnd)) return nullptr;
  }
  HWND old;
  {
    auto lock = Lock();
    old = Manager().focus;
    if (old == hwnd) return old;
    Manager().focus = hwnd;
  }
  if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd && GetFocus() == hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus(void) {
  auto lock = Lock();
  return Manager().focus;
}

HWND SetActiveWindow(HWND hwnd) {
  if (hwnd) {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    hwnd = TopLevelOf(w)->handle;
  }
  return Activate(hwnd, WA_ACTIVE);
}

HWND GetActiveWindow(void) {
  auto lock = Lock();
  return Manager().active;
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  auto lock = Lock();
  *point = Manager().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  {
    auto lock = Lock();
    Manager().cursor = {x, y};
  }
  Display().warpCursor({x, y});
  return TRUE;
}

int ShowCursor(BOOL show) {
  auto lock = Lock();
  return show ? ++Manager().cursorShowCount : --Manager().cursorShowCount;
}

SHORT GetKeyState(int virtKey) {
  auto lock = Lock();
  BYTE k = Manager().keys[virtKey & 0xFF];
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int virtKey) {
  auto lock = Lock();
  return (Manager().keys[virtKey & 0xFF] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL GetKeyboardState(PBYTE keyState) {
  if (!keyState) return FALSE;
  auto lock = Lock();
  for (int i = 0; i < 256; ++i) keyState[i] = Manager().keys[i];
  return TRUE;
}

UINT GetDoubleClickTime(void) {
  auto lock = Lock();
  return Manager().doubleClickTime;
}

BOOL SetDoubleClickTime(UINT milliseconds) {
  auto lock = Lock();
  Manager().doubleClickTime = milliseconds ? milliseconds : 500;
  return TRUE;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT event) {
  if (!event || event->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto lock = Lock();
  auto& m = Manager();
  TrackState& t = m.track;
  if (event->dwFlags & TME_QUERY) {
    event->dwFlags = t.flags;
    event->hwndTrack = t.hwnd;
    event->dwHoverTime = t.hoverTime;
    return TRUE;
  }
  if (event->dwFlags & TME_CANCEL) {
    if (t.hwnd == event->hwndTrack) {
      t.flags &= ~(event->dwFlags & (TME_HOVER | TME_LEAVE));
      if (!(t.flags & (TME_HOVER | TME_LEAVE))) t = TrackState{};
    }
    return TRUE;
  }
  Window* w = Find(event->hwndTrack);
  if (!w) return FALSE;
  POINT cursor = m.cursor;
  bool over = ContainsPoint(w, cursor);
  if ((event->dwFlags & TME_LEAVE) && !over) {
    HWND target = event->hwndTrack;
    lock.unlock();
    PostToWindow(target, WM_MOUSELEAVE, 0, 0);
    return TRUE;
  }
  if (t.hwnd != event->hwndTrack) t = TrackState{};
  t.hwnd = event->hwndTrack;
  t.flags |= event->dwFlags & (TME_HOVER | TME_LEAVE | TME_NONCLIENT);
  if (event->dwFlags & TME_HOVER) {
    t.hoverTime = event->dwHoverTime == HOVER_DEFAULT ? 400 : event->dwHoverTime;
    t.hoverStart = TickNow();
    t.hoverPoint = cursor;
  }
  return TRUE;
}

}  // extern "C"

extern "C" {

HWND WindowFromPoint(POINT point) {
  std::set<HWND> none;
  HWND h = GeometryHit(point, none);
  if (!h || !OwnThread(h)) return h;
  int hit = HTCLIENT;
  return HitTarget(point, hit);
}

HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  auto lock = Lock();
  Window* p = Find(parent);
  if (!p) return nullptr;
  RECT client{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
  if (!Inside(client, point)) return nullptr;
  for (Window* c : p->children) {
    if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
    if (!Inside(c->rect, point)) continue;
    if (c->windowRegion && !c->windowRegion->contains(point.x - c->rect.left, point.y - c->rect.top)) continue;
    return c->handle;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }

}  // extern "C"
