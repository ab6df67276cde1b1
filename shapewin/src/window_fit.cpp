// Sizes windows after bitmaps; the one-dimension fits also grow the parent and shift the
// siblings that lie beyond the window.
#include <cstring>

#include "shapewin/shapewin.h"

namespace {

constexpr UINT kResizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;

bool BitmapSize(HBITMAP bmp, SIZE& size) {
  BITMAP info{};
  if (!bmp || !GetObject(bmp, sizeof(info), &info)) return false;
  size = {info.bmWidth, info.bmHeight};
  return true;
}

BOOL Resize(HWND wnd, int cx, int cy) { return SetWindowPos(wnd, nullptr, 0, 0, cx, cy, kResizeOnly); }

// One axis of a rectangle: its two edges, and the span of the fitted window before the change.
struct Axis {
  LONG* low;
  LONG* high;
};

// An edge at or beyond the old far edge moves by the whole change; an edge inside the old span
// moves by the share of the change its distance from the near edge stands for.
LONG MoveEdge(LONG edge, LONG oldNear, LONG oldFar, int delta) {
  if (edge >= oldFar) return edge + delta;
  if (edge < oldNear) return edge;
  LONG span = oldFar - oldNear;
  return span > 0 ? oldNear + MulDiv(edge - oldNear, span + delta, span) : edge;
}

bool IsComboBox(HWND wnd) {
  char name[16] = "";
  GetClassName(wnd, name, sizeof(name));
  return lstrcmpi(name, "ComboBox") == 0;  // class names are case-insensitive
}

// Grows the parent's client area by (dx, dy), whatever the parent's frame.
void GrowClient(HWND parent, int dx, int dy) {
  RECT client{};
  GetClientRect(parent, &client);
  int pw = client.right + dx;
  int ph = client.bottom + dy;
  Resize(parent, pw, ph);
  RECT now{};
  GetClientRect(parent, &now);
  Resize(parent, 2 * pw - now.right, 2 * ph - now.bottom);
}

void ShiftSiblings(HWND wnd, HWND parent, RECT old, bool horizontal, int delta) {
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&old), 2);
  for (HWND sibling = GetWindow(wnd, GW_HWNDFIRST); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
    if (sibling == wnd || GetParent(sibling) != parent) continue;
    RECT rect{};
    GetWindowRect(sibling, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    Axis axis = horizontal ? Axis{&rect.left, &rect.right} : Axis{&rect.top, &rect.bottom};
    LONG oldNear = horizontal ? old.left : old.top;
    LONG oldFar = horizontal ? old.right : old.bottom;
    *axis.low = MoveEdge(*axis.low, oldNear, oldFar, delta);
    *axis.high = MoveEdge(*axis.high, oldNear, oldFar, delta);
    int width = rect.right - rect.left + 1;
    int height = IsComboBox(sibling) ? 4 * (rect.bottom - rect.top) + 4 : rect.bottom - rect.top + 1;
    SetWindowPos(sibling, nullptr, rect.left, rect.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

int FitOneAxis(HWND wnd, HBITMAP bmp, bool horizontal) {
  SIZE size{};
  if (!wnd || !BitmapSize(bmp, size)) return 0;
  RECT client{}, old{};
  GetClientRect(wnd, &client);
  GetWindowRect(wnd, &old);
  int delta = horizontal ? size.cx - client.right : size.cy - client.bottom;
  if (horizontal) Resize(wnd, size.cx, client.bottom);
  else Resize(wnd, client.right, size.cy);
  HWND parent = GetParent(wnd);
  if (!parent) return 0;
  GrowClient(parent, horizontal ? delta : 0, horizontal ? 0 : delta);
  ShiftSiblings(wnd, parent, old, horizontal, delta);
  return 1;
}

}  // namespace

BOOL Scale2Bmp(HWND wnd, HBITMAP bmp) {
  SIZE size{};
  return BitmapSize(bmp, size) ? Resize(wnd, size.cx, size.cy) : FALSE;
}

BOOL Scale2BmpList(HWND wnd, HBITMAP bmp, UINT cx) {
  SIZE size{};
  return BitmapSize(bmp, size) ? Resize(wnd, static_cast<int>(cx), size.cy) : FALSE;
}

int Scale2BmpW(HWND wnd, HBITMAP bmp) { return FitOneAxis(wnd, bmp, true); }

int Scale2BmpH(HWND wnd, HBITMAP bmp) { return FitOneAxis(wnd, bmp, false); }

HWND SearchDataItem(HWND parent, UINT data) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (static_cast<ULONG_PTR>(GetWindowLongPtr(child, GWLP_USERDATA)) == data) return child;
  }
  return nullptr;
}
