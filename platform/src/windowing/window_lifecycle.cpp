// Creating and destroying windows.
#include <algorithm>

#include "display/display_backend.h"
#include "input.h"
#include "message_queue.h"
#include "painting.h"
#include "platform/sync.h"
#include "remote_windows.h"
#include "window_manager.h"

namespace platform::windowing {
namespace {

constexpr int kDefaultX = 40, kDefaultY = 40;

void InsertInZOrder(Window* w) {
  auto& list = Siblings(w);
  if (w->parent || (w->exStyle & WS_EX_TOPMOST)) {
    list.insert(list.begin(), w);
    return;
  }
  // Ordinary top-level windows go below the topmost ones.
  auto it = std::find_if(list.begin(), list.end(), [](Window* o) { return !(o->exStyle & WS_EX_TOPMOST); });
  list.insert(it, w);
}

RECT InitialRect(const CREATESTRUCT& cs, bool child) {
  int x = cs.x, y = cs.y, cx = cs.cx, cy = cs.cy;
  bool overlapped = !child && !(cs.style & WS_POPUP);
  if (x == CW_USEDEFAULT) {
    x = overlapped ? kDefaultX : 0;
    y = overlapped ? kDefaultY : 0;
  }
  if (cx == CW_USEDEFAULT) {
    cx = overlapped ? GetSystemMetrics(SM_CXSCREEN) * 3 / 4 : 0;
    cy = overlapped ? GetSystemMetrics(SM_CYSCREEN) * 3 / 4 : 0;
  }
  return {x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
}

// Removes a window from every table once its last message is delivered.
void Unlink(HWND hwnd) {
  std::shared_ptr<Window> held;
  std::string socket;
  DWORD thread = 0;
  {
    auto lock = Lock();
    auto& m = Manager();
    auto it = m.windows.find(hwnd);
    if (it == m.windows.end()) return;
    held = it->second;
    Window* w = held.get();
    auto& list = Siblings(w);
    std::erase(list, w);
    for (auto& [h, other] : m.windows)
      if (other->owner == w) other->owner = nullptr;
    w->cls->windowCount--;
    socket = w->socketPath;
    thread = w->thread;
    m.windows.erase(it);
  }
  ForgetWindowMessages(hwnd, thread);
  if (!socket.empty()) UnpublishWindow(socket);
  DisplayForget(hwnd);
}

void DestroyTree(HWND hwnd) {
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return;
    for (Window* c : w->children) children.push_back(c->handle);
  }
  for (HWND c : children) {
    {
      auto lock = Lock();
      Window* cw = Find(c);
      if (!cw || cw->destroying) continue;
      cw->destroying = true;
    }
    DestroyTree(c);
  }
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  Unlink(hwnd);
}

std::vector<HWND> OwnedWindows(Window* owner) {
  std::vector<HWND> owned;
  for (auto& [h, w] : Manager().windows)
    if (w->owner == owner && !w->destroying) owned.push_back(h);
  return owned;
}

void NotifyParent(HWND hwnd, UINT event) {
  HWND parent = nullptr;
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w || !w->parent || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
    parent = w->parent->handle;
  }
  SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(event, GetDlgCtrlID(hwnd)), reinterpret_cast<LPARAM>(hwnd));
}

}  // namespace
}  // namespace platform::windowing

using namespace platform::windowing;

extern "C" {

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  InstallDcHooks();
  CREATESTRUCT cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                  className, exStyle};
  bool child = (style & WS_CHILD) != 0;
  HWND hwnd;
  {
    auto lock = Lock();
    auto cls = FindClass(className);
    if (!cls) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    Window* parentWindow = parent ? Find(parent) : nullptr;
    if (parent && !parentWindow) return nullptr;
    if (child && !parentWindow) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
    auto w = std::make_shared<Window>();
    w->handle = hwnd = NewHandle();
    w->cls = cls;
    w->proc = cls->proc;
    w->style = style & ~WS_VISIBLE;
    if (!child && !(style & WS_POPUP)) w->style |= WS_CLIPSIBLINGS | WS_CAPTION;
    w->exStyle = exStyle;
    w->text = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
    w->parent = child ? parentWindow : nullptr;
    w->owner = !child && parentWindow ? TopLevelOf(parentWindow) : nullptr;
    w->rect = InitialRect(cs, child);
    w->instance = instance;
    w->id = reinterpret_cast<LONG_PTR>(menu);
    w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
    w->thread = GetCurrentThreadId();
    cls->windowCount++;
    Manager().windows[hwnd] = w;
    InsertInZOrder(w.get());
  }
  CurrentQueue();
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    Unlink(hwnd);
    return nullptr;
  }
  {
    auto lock = Lock();
    if (Window* w = Find(hwnd)) w->created = true;
  }
  RecalcClient(hwnd);
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  RECT client, rect;
  bool topLevel;
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    client = w->client;
    rect = w->rect;
    topLevel = !w->parent;
    if (topLevel) EnsureBacking(w);
  }
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left + client.left, rect.top + client.top));
  if (topLevel) {
    std::string path = PublishWindow(hwnd);
    auto lock = Lock();
    if (Window* w = Find(hwnd)) w->socketPath = path;
  }
  NotifyParent(hwnd, WM_CREATE);
  if (style & WS_VISIBLE) ShowWindow(hwnd, (exStyle & WS_EX_NOACTIVATE) || child ? SW_SHOWNA : SW_SHOW);
  else if (style & WS_MINIMIZE) ShowWindow(hwnd, SW_MINIMIZE);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND hwnd) {
  std::vector<HWND> owned;
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (w->thread != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (w->destroying) return TRUE;
    w->destroying = true;
    owned = OwnedWindows(w);
  }
  NotifyParent(hwnd, WM_DESTROY);
  for (HWND o : owned) DestroyWindow(o);
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return TRUE;
    if (w->style & WS_VISIBLE) {
      bool wasShown = ReallyVisible(w);
      w->style &= ~WS_VISIBLE;
      if (wasShown) ExposeInParent(w);
    }
  }
  SyncDisplay(hwnd);
  InputWindowGone(hwnd);
  DestroyTree(hwnd);
  return TRUE;
}

}  // extern "C"
