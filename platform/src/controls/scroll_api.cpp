// SetScrollInfo and friends over window bars and SCROLLBAR controls; the flat scroll bar
// calls, which draw the same bars flat and keep their properties per window.
#include <map>
#include <mutex>

#include "scroll_bar_state.h"

using namespace platform::controls;

namespace {

struct FlatProperties {
  std::map<UINT, INT_PTR> values;
};

std::mutex& FlatLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

std::map<HWND, FlatProperties>& Flat() {
  static auto* flat = new std::map<HWND, FlatProperties>;
  return *flat;
}

// Window bars lie in the frame: redrawing them leaves the client area alone, or a list that sets
// its bar while painting would paint again without end.
void RedrawBars(HWND hwnd) {
  RECT none{0, 0, 0, 0};
  RedrawWindow(hwnd, &none, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
}

// Showing or hiding a bar moves the client area's edge.
void RecalcFrame(HWND hwnd) {
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

extern "C" {

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (!info) return 0;
  if (bar == SB_CTL) return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
  ScrollBarState* state = WindowBar(hwnd, bar);
  if (!state) return 0;
  const ScrollBarState before = *state;
  int pos = state->Apply(*info);
  if (redraw && !state->SameValues(before)) RedrawBars(hwnd);
  return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  if (!info) return FALSE;
  if (bar == SB_CTL) return static_cast<BOOL>(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
  ScrollBarState* state = WindowBar(hwnd, bar);
  if (!state) return FALSE;
  state->Fill(*info);
  return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  SCROLLINFO old{sizeof(old), SIF_POS, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(hwnd, bar, &old)) return 0;
  SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(hwnd, bar, &info, redraw);
  return old.nPos;
}

int GetScrollPos(HWND hwnd, int bar) {
  SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  SCROLLINFO info{sizeof(info), SIF_RANGE, minPos, maxPos, 0, 0, 0};
  if (bar != SB_CTL && !WindowBar(hwnd, bar)) return FALSE;
  SetScrollInfo(hwnd, bar, &info, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
  SCROLLINFO info{sizeof(info), SIF_RANGE, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(hwnd, bar, &info)) return FALSE;
  if (minPos) *minPos = info.nMin;
  if (maxPos) *maxPos = info.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
  DWORD bits = bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL | WS_HSCROLL;
  DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  DWORD wanted = show ? style | bits : style & ~bits;
  if (wanted != style) {
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wanted));
    RecalcFrame(hwnd);
  }
  return IsWindow(hwnd);
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  bool enable = arrows == ESB_ENABLE_BOTH;
  if (bar == SB_CTL) return EnableWindow(hwnd, enable), TRUE;
  for (int which : {SB_HORZ, SB_VERT}) {
    if (bar != SB_BOTH && static_cast<int>(bar) != which) continue;
    if (ScrollBarState* state = WindowBar(hwnd, which)) state->enabled = enable;
  }
  RedrawBars(hwnd);
  return TRUE;
}

void PlatformDrawWindowScrollBars(HWND hwnd) { PaintWindowScrollBars(hwnd); }

BOOL PlatformClickWindowScrollBar(HWND hwnd, POINT screen) { return ClickWindowScrollBar(hwnd, screen); }

BOOL InitializeFlatSB(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  {
    std::lock_guard guard(FlatLock());
    Flat()[hwnd];
  }
  for (int bar : {SB_HORZ, SB_VERT}) WindowBar(hwnd, bar)->flat = true;
  return TRUE;
}

HRESULT UninitializeFlatSB(HWND hwnd) {
  std::lock_guard guard(FlatLock());
  if (!Flat().erase(hwnd)) return static_cast<HRESULT>(0x80004005L);
  for (int bar : {SB_HORZ, SB_VERT})
    if (ScrollBarState* state = WindowBar(hwnd, bar)) state->flat = false;
  return 0;
}

// Properties not set read as the regular metrics; the mode reads FSB_REGULAR_MODE.
BOOL FlatSB_GetScrollProp(HWND hwnd, int index, LPINT value) {
  if (!value) return FALSE;
  std::lock_guard guard(FlatLock());
  auto found = Flat().find(hwnd);
  if (found == Flat().end()) return FALSE;
  auto prop = found->second.values.find(static_cast<UINT>(index));
  if (prop != found->second.values.end()) {
    *value = static_cast<int>(prop->second);
    return TRUE;
  }
  switch (index) {
    case WSB_PROP_CXVSCROLL: *value = GetSystemMetrics(SM_CXVSCROLL); break;
    case WSB_PROP_CYHSCROLL: *value = GetSystemMetrics(SM_CYHSCROLL); break;
    case WSB_PROP_CYVSCROLL: *value = GetSystemMetrics(SM_CYVSCROLL); break;
    case WSB_PROP_CXHSCROLL: *value = GetSystemMetrics(SM_CXHSCROLL); break;
    case WSB_PROP_VBKGCOLOR:
    case WSB_PROP_HBKGCOLOR: *value = static_cast<int>(GetSysColor(COLOR_SCROLLBAR)); break;
    default: *value = 0; break;
  }
  return TRUE;
}

BOOL FlatSB_SetScrollProp(HWND hwnd, UINT index, INT_PTR value, BOOL redraw) {
  {
    std::lock_guard guard(FlatLock());
    auto found = Flat().find(hwnd);
    if (found == Flat().end()) return FALSE;
    found->second.values[index] = value;
  }
  if (index == WSB_PROP_VSTYLE || index == WSB_PROP_HSTYLE) {
    int bar = index == WSB_PROP_VSTYLE ? SB_VERT : SB_HORZ;
    WindowBar(hwnd, bar)->flat = value != FSB_REGULAR_MODE;
  }
  if (redraw) RedrawBars(hwnd);
  return TRUE;
}

int FlatSB_SetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info, BOOL redraw) {
  return SetScrollInfo(hwnd, bar, info, redraw);
}
BOOL FlatSB_GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) { return GetScrollInfo(hwnd, bar, info); }
int FlatSB_SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) { return SetScrollPos(hwnd, bar, pos, redraw); }
int FlatSB_GetScrollPos(HWND hwnd, int bar) { return GetScrollPos(hwnd, bar); }
int FlatSB_SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  return SetScrollRange(hwnd, bar, minPos, maxPos, redraw);
}
BOOL FlatSB_GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
  return GetScrollRange(hwnd, bar, minPos, maxPos);
}
BOOL FlatSB_ShowScrollBar(HWND hwnd, int bar, BOOL show) { return ShowScrollBar(hwnd, bar, show); }
BOOL FlatSB_EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
  return EnableScrollBar(hwnd, static_cast<UINT>(bar), arrows);
}

}  // extern "C"
