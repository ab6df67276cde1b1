// The window table and the geometry helpers every windowing file shares.
#include "window_manager.h"

#include <algorithm>

namespace platform::windowing {

WindowManager& Manager() {
  static WindowManager* instance = new WindowManager;
  return *instance;
}

std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(Manager().lock); }

Window* FindAny(HWND hwnd) {
  auto& m = Manager();
  auto it = m.windows.find(hwnd);
  if (it == m.windows.end()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return it->second.get();
}

Window* Find(HWND hwnd) {
  Window* w = FindAny(hwnd);
  if (w && w->remote) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return w;
}

std::shared_ptr<Window> Hold(HWND hwnd) {
  auto lock = Lock();
  auto& m = Manager();
  auto it = m.windows.find(hwnd);
  if (it == m.windows.end() || it->second->remote) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return it->second;
}

HWND NewHandle() {
  auto& m = Manager();
  m.nextHandle += 4;
  return reinterpret_cast<HWND>(m.nextHandle);
}

POINT WindowOriginOnScreen(const Window* w) {
  POINT p{w->rect.left, w->rect.top};
  for (const Window* a = w->parent; a; a = a->parent) {
    p.x += a->rect.left + a->client.left;
    p.y += a->rect.top + a->client.top;
  }
  return p;
}

POINT ClientOriginOnScreen(const Window* w) {
  POINT p = WindowOriginOnScreen(w);
  return {p.x + w->client.left, p.y + w->client.top};
}

RECT ScreenRect(const Window* w) {
  POINT p = WindowOriginOnScreen(w);
  return {p.x, p.y, p.x + (w->rect.right - w->rect.left), p.y + (w->rect.bottom - w->rect.top)};
}

Window* TopLevelOf(Window* w) {
  while (w && w->parent) w = w->parent;
  return w;
}

bool ReallyVisible(const Window* w) {
  for (; w; w = w->parent)
    if (!(w->style & WS_VISIBLE)) return false;
  return true;
}

bool IsDescendant(const Window* ancestor, const Window* w) {
  for (const Window* a = w ? w->parent : nullptr; a; a = a->parent)
    if (a == ancestor) return true;
  return false;
}

RECT FrameInsets(DWORD style, DWORD exStyle) {
  RECT in{0, 0, 0, 0};
  int border = 0;
  if (style & WS_THICKFRAME) border = 4;
  else if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) border = 3;
  else if (style & WS_BORDER) border = 1;
  if (exStyle & WS_EX_CLIENTEDGE) border += 2;
  in = {border, border, border, border};
  if ((style & WS_CAPTION) == WS_CAPTION) in.top += (exStyle & WS_EX_TOOLWINDOW) ? 15 : 19;
  if (style & WS_VSCROLL) in.right += 17;
  if (style & WS_HSCROLL) in.bottom += 17;
  return in;
}

std::vector<Window*>& Siblings(Window* w) { return w->parent ? w->parent->children : Manager().topLevels; }

POINT OffsetInTopLevel(const Window* w, bool client) {
  POINT p{client ? w->client.left : 0, client ? w->client.top : 0};
  for (const Window* c = w; c->parent; c = c->parent) {
    p.x += c->rect.left + c->parent->client.left;
    p.y += c->rect.top + c->parent->client.top;
  }
  return p;
}

namespace {
void CollectTree(const Window* w, DWORD thread, std::vector<HWND>& out) {
  if (w->thread == thread) out.push_back(w->handle);
  for (const Window* c : w->children) CollectTree(c, thread, out);
}
}  // namespace

std::vector<HWND> ThreadWindows(DWORD thread) {
  std::vector<HWND> out;
  for (const Window* top : Manager().topLevels) CollectTree(top, thread, out);
  return out;
}

}  // namespace platform::windowing
