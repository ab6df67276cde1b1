// Window data: longs and extra bytes, text, ids, properties, and finding windows.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "display/display_backend.h"
#include "painting.h"
#include "platform/sync.h"
#include "remote_windows.h"
#include "window_manager.h"

namespace platform::windowing {
namespace {

bool ExtraFits(const Window& w, int index, size_t size) {
  if (index < 0 || static_cast<size_t>(index) + size > w.extra.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

template <typename T>
T ReadExtra(HWND hwnd, int index) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  T value{};
  if (w && ExtraFits(*w, index, sizeof(T))) std::memcpy(&value, w->extra.data() + index, sizeof(T));
  return value;
}

template <typename T>
T WriteExtra(HWND hwnd, int index, T value) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  T previous{};
  if (!w || !ExtraFits(*w, index, sizeof(T))) return previous;
  std::memcpy(&previous, w->extra.data() + index, sizeof(T));
  std::memcpy(w->extra.data() + index, &value, sizeof(T));
  return previous;
}

LONG_PTR ReadField(Window& w, int index) {
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w.proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w.instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(w.parent ? w.parent->handle : w.owner ? w.owner->handle : nullptr);
    case GWLP_ID: return w.id;
    case GWL_STYLE: return static_cast<LONG>(w.style);
    case GWL_EXSTYLE: return static_cast<LONG>(w.exStyle);
    case GWLP_USERDATA: return w.userData;
    default: return 0;
  }
}

bool IsField(int index) { return index < 0; }

// Changing the style goes through WM_STYLECHANGING/WM_STYLECHANGED, as callers expect.
LONG_PTR SetStyle(HWND hwnd, int index, DWORD value) {
  DWORD old;
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return 0;
    old = index == GWL_STYLE ? w->style : w->exStyle;
  }
  struct {
    DWORD styleOld, styleNew;
  } change{old, value};
  SendMessage(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  {
    auto lock = Lock();
    Window* w = Find(hwnd);
    if (!w) return 0;
    bool visibleChanged = index == GWL_STYLE && ((w->style ^ change.styleNew) & WS_VISIBLE);
    (index == GWL_STYLE ? w->style : w->exStyle) = change.styleNew;
    if (visibleChanged) ExposeInParent(w);
  }
  SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  SyncDisplay(hwnd);
  return static_cast<LONG>(old);
}

bool TitleMatches(const Window& w, LPCSTR className, LPCSTR title) {
  if (className) {
    if (IS_INTRESOURCE(className)) {
      if (w.cls->atom != static_cast<ATOM>(reinterpret_cast<uintptr_t>(className))) return false;
    } else if (strcasecmp(w.cls->name.c_str(), className) != 0) {
      return false;
    }
  }
  return !title || w.text == title;
}

}  // namespace
}  // namespace platform::windowing

using namespace platform::windowing;

extern "C" {

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  if (!IsField(index)) return ReadExtra<LONG_PTR>(hwnd, index);
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w) return 0;
  if (index < GWLP_USERDATA || index == -5 || index == -7 || (index > GWLP_HWNDPARENT && index < GWLP_ID) ||
      (index > GWLP_ID && index < GWL_STYLE) || (index > GWL_STYLE && index < GWL_EXSTYLE)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return ReadField(*w, index);
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  if (!IsField(index)) return WriteExtra<LONG_PTR>(hwnd, index, value);
  if (index == GWL_STYLE || index == GWL_EXSTYLE) return SetStyle(hwnd, index, static_cast<DWORD>(value));
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w) return 0;
  LONG_PTR previous = ReadField(*w, index);
  switch (index) {
    case GWLP_WNDPROC:
      if (w->thread != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
      }
      w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_ID: w->id = value; break;
    case GWLP_USERDATA: w->userData = value; break;
    case GWLP_HWNDPARENT:
      if (!w->parent) {
        Window* owner = value ? Find(reinterpret_cast<HWND>(value)) : nullptr;
        w->owner = owner ? TopLevelOf(owner) : nullptr;
      }
      break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
  }
  return previous;
}

LONG GetWindowLong(HWND hwnd, int index) {
  if (!IsField(index)) return ReadExtra<LONG>(hwnd, index);
  return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  if (!IsField(index)) return WriteExtra<LONG>(hwnd, index, value);
  return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}

int GetWindowText(HWND hwnd, LPSTR text, int maxCount) {
  if (!text || maxCount <= 0) return 0;
  text[0] = 0;
  {
    auto lock = Lock();
    Window* w = FindAny(hwnd);
    if (!w) return 0;
    // Windows of other threads answer from their stored text, without a message.
    if (w->remote || w->thread != GetCurrentThreadId()) {
      size_t n = std::min(w->text.size(), static_cast<size_t>(maxCount - 1));
      std::memcpy(text, w->text.data(), n);
      text[n] = 0;
      return static_cast<int>(n);
    }
  }
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLength(HWND hwnd) {
  {
    auto lock = Lock();
    Window* w = FindAny(hwnd);
    if (!w) return 0;
    if (w->remote || w->thread != GetCurrentThreadId()) return static_cast<int>(w->text.size());
  }
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  if (!IsWindow(hwnd)) return FALSE;
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

HWND GetDlgItem(HWND dialog, int id) {
  auto lock = Lock();
  Window* w = Find(dialog);
  if (!w) return nullptr;
  for (Window* c : w->children)
    if (static_cast<int>(c->id) == id) return c->handle;
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w || !w->parent) return 0;
  return static_cast<int>(w->id);
}

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : name;
  for (auto& [k, v] : w->props)
    if (strcasecmp(k.c_str(), key.c_str()) == 0) {
      v = data;
      return TRUE;
    }
  w->props.emplace_back(key, data);
  return TRUE;
}

static HANDLE TakeProp(HWND hwnd, LPCSTR name, bool remove) {
  if (!name) return nullptr;
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : name;
  for (auto it = w->props.begin(); it != w->props.end(); ++it)
    if (strcasecmp(it->first.c_str(), key.c_str()) == 0) {
      HANDLE data = it->second;
      if (remove) w->props.erase(it);
      return data;
    }
  return nullptr;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) { return TakeProp(hwnd, name, false); }
HANDLE RemoveProp(HWND hwnd, LPCSTR name) { return TakeProp(hwnd, name, true); }

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w) return 0;
  if (processId) *processId = GetCurrentProcessId();
  return w->thread;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  {
    auto lock = Lock();
    for (Window* w : Manager().topLevels)
      if (!w->remote && !w->destroying && TitleMatches(*w, className, windowName)) return w->handle;
  }
  if (className && IS_INTRESOURCE(className)) return nullptr;
  return FindRemoteWindow(className, windowName);
}

}  // extern "C"
