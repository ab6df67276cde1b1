// Window classes: registration, lookup and the class longs.
#include <cstring>

#include "window_manager.h"

namespace platform::windowing {
namespace {

std::string Key(LPCSTR name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return key;
}

// A class named by string or by atom (MAKEINTATOM).
std::shared_ptr<WindowClass> Lookup(LPCSTR name) {
  auto& m = Manager();
  if (!name) return nullptr;
  if (IS_INTRESOURCE(name)) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    for (auto& [key, cls] : m.classes)
      if (cls->atom == atom) return cls;
    return nullptr;
  }
  auto it = m.classes.find(Key(name));
  return it == m.classes.end() ? nullptr : it->second;
}

ATOM Register(const WNDCLASSEX& wc) {
  if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !*wc.lpszClassName || wc.cbClsExtra < 0 ||
      wc.cbWndExtra < 0 || wc.cbClsExtra > 40000 || wc.cbWndExtra > 40000) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto lock = Lock();
  auto& m = Manager();
  std::string key = Key(wc.lpszClassName);
  if (m.classes.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto cls = std::make_shared<WindowClass>();
  cls->name = wc.lpszClassName;
  cls->atom = m.nextAtom++;
  cls->style = wc.style;
  cls->proc = wc.lpfnWndProc;
  cls->clsExtra = wc.cbClsExtra;
  cls->wndExtra = wc.cbWndExtra;
  cls->instance = wc.hInstance;
  cls->icon = wc.hIcon;
  cls->iconSmall = wc.hIconSm;
  cls->cursor = wc.hCursor;
  cls->background = wc.hbrBackground;
  if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) cls->menuName = wc.lpszMenuName;
  cls->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
  m.classes[key] = cls;
  return cls->atom;
}

// Offsets into the extra bytes must leave room for the value read or written.
bool ExtraFits(const std::vector<BYTE>& extra, int index, size_t size) {
  if (index < 0 || static_cast<size_t>(index) + size > extra.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<WindowClass> FindClass(LPCSTR name) { return Lookup(name); }

}  // namespace platform::windowing

using namespace platform::windowing;

extern "C" {

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
  if (!wc || wc->cbSize != sizeof(WNDCLASSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Register(*wc);
}

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEX ex{sizeof(WNDCLASSEX), wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra, wc->hInstance,
                wc->hIcon, wc->hCursor, wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName, nullptr};
  return Register(ex);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  auto lock = Lock();
  auto cls = Lookup(className);
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (cls->windowCount > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  Manager().classes.erase(Key(cls->name.c_str()));
  return TRUE;
}

BOOL GetClassInfoEx(HINSTANCE, LPCSTR className, LPWNDCLASSEX wc) {
  auto lock = Lock();
  auto cls = Lookup(className);
  if (!cls || !wc) {
    SetLastError(cls ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *wc = WNDCLASSEX{sizeof(WNDCLASSEX), cls->style, cls->proc, cls->clsExtra, cls->wndExtra, cls->instance,
                   cls->icon, cls->cursor, cls->background, nullptr, className, cls->iconSmall};
  return cls->atom;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, LPWNDCLASS wc) {
  WNDCLASSEX ex{};
  if (!wc || !GetClassInfoEx(instance, className, &ex)) return FALSE;
  *wc = WNDCLASS{ex.style, ex.lpfnWndProc, ex.cbClsExtra, ex.cbWndExtra, ex.hInstance,
                 ex.hIcon, ex.hCursor, ex.hbrBackground, nullptr, className};
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR className, int maxCount) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w || !className || maxCount <= 0) return 0;
  size_t n = std::min(w->cls->name.size(), static_cast<size_t>(maxCount - 1));
  std::memcpy(className, w->cls->name.data(), n);
  className[n] = 0;
  return static_cast<int>(n);
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w) return 0;
  WindowClass& c = *w->cls;
  switch (index) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c.iconSmall);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_STYLE: return c.style;
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c.wndExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c.clsExtra);
    default: break;
  }
  ULONG_PTR value = 0;
  if (!ExtraFits(c.extra, index, sizeof(value))) return 0;
  std::memcpy(&value, c.extra.data() + index, sizeof(value));
  return value;
}

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
  auto lock = Lock();
  Window* w = Find(hwnd);
  if (!w) return 0;
  WindowClass& c = *w->cls;
  ULONG_PTR previous = GetClassLongPtr(hwnd, index);
  switch (index) {
    case GCLP_HBRBACKGROUND: c.background = reinterpret_cast<HBRUSH>(value); return previous;
    case GCLP_HCURSOR: c.cursor = reinterpret_cast<HCURSOR>(value); return previous;
    case GCLP_HICON: c.icon = reinterpret_cast<HICON>(value); return previous;
    case GCLP_HICONSM: c.iconSmall = reinterpret_cast<HICON>(value); return previous;
    case GCLP_HMODULE: c.instance = reinterpret_cast<HINSTANCE>(value); return previous;
    case GCLP_WNDPROC: c.proc = reinterpret_cast<WNDPROC>(value); return previous;
    case GCL_STYLE: c.style = static_cast<UINT>(value); return previous;
    case GCL_CBWNDEXTRA:
    case GCL_CBCLSEXTRA: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    default: break;
  }
  if (!ExtraFits(c.extra, index, sizeof(value))) return 0;
  std::memcpy(c.extra.data() + index, &value, sizeof(value));
  return previous;
}

DWORD GetClassLong(HWND hwnd, int index) { return static_cast<DWORD>(GetClassLongPtr(hwnd, index)); }
DWORD SetClassLong(HWND hwnd, int index, LONG value) { return static_cast<DWORD>(SetClassLongPtr(hwnd, index, value)); }

}  // extern "C"
