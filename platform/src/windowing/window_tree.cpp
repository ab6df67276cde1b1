// The window tree: parents, owners, siblings in z-order, enumeration and state queries.
#include <algorithm>

#include "display/display_backend.h"
#include "painting.h"
#include "platform/sync.h"
#include "window_manager.h"

namespace platform::windowing {
namespace {

void CollectDescendants(Window* w, std::vector<HWND>& out) {
  for (Window* c : w->children) {
    out.push_back(c->handle);
    CollectDescendants(c, out);
  }
}

// Calls proc for each handle still alive; stops when it returns FALSE.
BOOL Enumerate(const std::vector<HWND>& handles, WNDENUMPROC proc, LPARAM lParam) {
  for (HWND h : handles) {
    if (!IsWindow(h)) continue;
    if (!proc(h, lParam)) return FALSE;
  }
  return TRUE;
}

}  // namespace
}  // namespace platform::windowing

using namespace platform::windowing;

extern "C" {

HWND GetDesktopWindow(void) {
  // A fixed pseudo handle; no window of the table ever has it.
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(0xFFF0));  // below every handle NewHandle gives
}

HWND GetParent(HWND hwnd) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  if (w->style & WS_CHILD) return w->parent ? w->parent->handle : nullptr;
  return w->owner ? w->owner->handle : nullptr;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent ? w->parent->handle : GetDesktopWindow();
    case GA_ROOT: return TopLevelOf(w)->handle;
    case GA_ROOTOWNER: {
      Window* r = TopLevelOf(w);
      while (r->owner) r = TopLevelOf(r->owner);
      return r->handle;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HWND SetParent(HWND child, HWND newParent) {
  HWND previous;
  {
    auto lock = Lock();
    Window* w = Find(child);
    Window* p = newParent && newParent != GetDesktopWindow() ? Find(newParent) : nullptr;
    if (!w || (newParent && newParent != GetDesktopWindow() && !p)) return nullptr;
    if (p == w || (p && IsDescendant(w, p))) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    previous = w->parent ? w->parent->handle : GetDesktopWindow();
    if (ReallyVisible(w)) ExposeInParent(w);
    bool wasTop = !w->parent;
    std::erase(Siblings(w), w);
    w->parent = p;
    if (p) {
      w->style |= WS_CHILD;
      w->style &= ~WS_POPUP;
    }
    Siblings(w).insert(Siblings(w).begin(), w);
    if (!p) EnsureBacking(w);
    else w->backing.reset();
    if (ReallyVisible(w)) Redraw(child, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    if (wasTop && p) {
      lock.unlock();
      DisplayForget(child);
    }
  }
  SyncDisplay(child);
  return previous;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
  if (cmd == GW_OWNER) return w->owner ? w->owner->handle : nullptr;
  auto& list = Siblings(w);
  auto it = std::find(list.begin(), list.end(), w);
  switch (cmd) {
    case GW_HWNDFIRST: return list.front()->handle;
    case GW_HWNDLAST: return list.back()->handle;
    case GW_HWNDNEXT: return it + 1 != list.end() ? (*(it + 1))->handle : nullptr;
    case GW_HWNDPREV: return it != list.begin() ? (*(it - 1))->handle : nullptr;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) {
  if (!hwnd) {
    auto lock = Lock();
    auto& tops = Manager().topLevels;
    return tops.empty() ? nullptr : tops.front()->handle;
  }
  return GetWindow(hwnd, GW_CHILD);
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> handles;
  {
    auto lock = Lock();
    if (!parent) {
      for (Window* top : Manager().topLevels) CollectDescendants(top, handles);
    } else {
      Window* w = Find(parent);
      if (!w) return FALSE;
      CollectDescendants(w, handles);
    }
  }
  return Enumerate(handles, proc, lParam);
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> handles;
  {
    auto lock = Lock();
    for (Window* top : Manager().topLevels) handles.push_back(top->handle);
  }
  return Enumerate(handles, proc, lParam);
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> handles;
  {
    auto lock = Lock();
    for (Window* top : Manager().topLevels)
      if (top->thread == threadId) handles.push_back(top->handle);
  }
  return Enumerate(handles, proc, lParam);
}

BOOL IsChild(HWND parent, HWND hwnd) {
  auto lock = Lock();
  Window* p = Find(parent);
  Window* w = Find(hwnd);
  if (!p || !w) return FALSE;
  for (Window* a = w; a && (a->style & WS_CHILD); a = a->parent)
    if (a->parent == p) return TRUE;
  return FALSE;
}

BOOL IsWindow(HWND hwnd) {
  auto lock = Lock();
  return Manager().windows.count(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  return w && ReallyVisible(w);
}

BOOL IsWindowEnabled(HWND hwnd) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  return w && w->minimized;
}

BOOL IsZoomed(HWND hwnd) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

}  // extern "C"
