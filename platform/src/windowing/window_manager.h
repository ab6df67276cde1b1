// The process-wide window table: classes, windows, the z-order of top-level windows and the
// input state (focus, capture, activation, cursor, keys).
//
// One lock guards all of it. Window procedures are never called with the lock held: callers
// copy what they need, unlock, then send.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "gdi/bitmap.h"
#include "gdi/region.h"
#include "platform/windowing.h"

namespace platform::windowing {

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int clsExtra = 0;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSmall = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  std::vector<BYTE> extra;
  int windowCount = 0;
  bool system = false;  // built-in classes cannot be unregistered
};

// A top-level window of another process, reached through its socket.
struct RemoteWindow {
  std::string socketPath;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string text;
  Window* parent = nullptr;  // NULL for top-level windows
  Window* owner = nullptr;
  std::vector<Window*> children;  // z-order, topmost first
  RECT rect{0, 0, 0, 0};          // window rectangle in the parent's client coordinates (screen for top-level)
  RECT client{0, 0, 0, 0};        // client rectangle relative to the window's top-left corner
  HINSTANCE instance = nullptr;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  std::vector<BYTE> extra;
  std::vector<std::pair<std::string, HANDLE>> props;
  DWORD thread = 0;
  std::optional<gdi::Region> windowRegion;  // window coordinates
  gdi::Region update;                       // client coordinates
  bool erasePending = false;
  bool internalPaint = false;
  bool framePending = false;
  bool minimized = false;
  RECT restoreRect{0, 0, 0, 0};
  bool destroying = false;
  bool created = false;                      // WM_NCCREATE accepted
  std::shared_ptr<gdi::Bitmap> backing;      // top-level windows: the pixels of the whole window
  bool backingDirty = false;
  std::unique_ptr<RemoteWindow> remote;
  std::string socketPath;  // the socket other processes reach this top-level window by
};

struct TrackState {
  HWND hwnd = nullptr;
  DWORD flags = 0;
  DWORD hoverTime = 0;
  DWORD hoverStart = 0;
  POINT hoverPoint{0, 0};
};

struct WindowManager {
  std::recursive_mutex lock;
  std::map<HWND, std::shared_ptr<Window>> windows;
  std::vector<Window*> topLevels;  // z-order, topmost first
  std::map<std::string, std::shared_ptr<WindowClass>> classes;  // by lower-case name
  ATOM nextAtom = 0xC000;
  uintptr_t nextHandle = 0x10000;
  std::map<std::string, UINT> registeredMessages;
  UINT nextRegisteredMessage = 0xC000;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  HWND foreground = nullptr;
  POINT cursor{0, 0};
  BYTE keys[256]{};  // 0x80 down, 0x01 toggled
  UINT doubleClickTime = 500;
  int cursorShowCount = 0;
  TrackState track;
};

WindowManager& Manager();
std::unique_lock<std::recursive_mutex> Lock();

// Lookups under the lock; NULL (ERROR_INVALID_WINDOW_HANDLE) for unknown or remote handles.
Window* Find(HWND hwnd);
Window* FindAny(HWND hwnd);  // remote windows included
std::shared_ptr<Window> Hold(HWND hwnd);

// New handle value; never reused in the process.
HWND NewHandle();

// Geometry under the lock.
POINT ClientOriginOnScreen(const Window* w);
POINT WindowOriginOnScreen(const Window* w);
RECT ScreenRect(const Window* w);
Window* TopLevelOf(Window* w);
// Whether the window and all of its ancestors are visible.
bool ReallyVisible(const Window* w);
bool IsDescendant(const Window* ancestor, const Window* w);
// The non-client frame the style gives: border, caption and scroll bars.
RECT FrameInsets(DWORD style, DWORD exStyle);
// WM_NCCALCSIZE: the window procedure turns the window rectangle into the client rectangle;
// a top-level window's backing bitmap follows. Called without the lock.
void RecalcClient(HWND hwnd);
// Sibling list of a window (the parent's children, or the top-level list).
std::vector<Window*>& Siblings(Window* w);
// Where a top-level window's client area lies in its backing bitmap.
POINT OffsetInTopLevel(const Window* w, bool client);
std::shared_ptr<WindowClass> FindClass(LPCSTR name);
// Windows of a thread in tree order (top-level first, then children, depth first).
std::vector<HWND> ThreadWindows(DWORD thread);

}  // namespace platform::windowing
