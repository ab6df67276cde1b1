// Window procedures of a child's hit and picture windows: mouse, key and drop messages of a hit
// window reach the object's virtual operations and the child's own behaviour; the picture
// window paints the child's current cell. Both free the child's tag when destroyed.
#include "child_control.h"
#include "child_window_tag.h"
#include "message_relay.h"
#include "skinframe/content.h"

using skinframe::HighSigned;
using skinframe::LowSigned;
using skinframe::RelayToTooltip;

namespace {

bool IsMouseMessage(UINT msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST; }

LRESULT CommonChildMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_DESTROY:
      FreeChildTag(hwnd);
      return 1;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

struct ButtonRoute {
  UINT msg;
  bool down;
  short button;
  bool left;
};
constexpr ButtonRoute kButtonRoutes[] = {
    {WM_LBUTTONDOWN, true, 1, true},   {WM_LBUTTONUP, false, 1, true},  {WM_RBUTTONDOWN, true, 2, false},
    {WM_MBUTTONDOWN, true, 2, false},  {WM_RBUTTONUP, false, 2, false}, {WM_MBUTTONUP, false, 2, false},
};

const ButtonRoute* RouteOf(UINT msg) {
  for (const ButtonRoute& route : kButtonRoutes)
    if (route.msg == msg) return &route;
  return nullptr;
}

bool IsDoubleClick(UINT msg) {
  return msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
}

}  // namespace

// The virtual operations may close the object's skin, so the child is looked up again after
// each of them.
LRESULT CALLBACK ChildRespWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CContent* c = nullptr;
  int index = 0;
  bool found = ChildControl::FromWindow(hwnd, c, index);
  if ((IsMouseMessage(msg) || msg == WM_MOUSELEAVE || msg == WM_DROPFILES) && !found) return 1;
  short x = LowSigned(lParam);
  short y = HighSigned(lParam);
  if (msg == WM_MOUSEMOVE) {
    if (c->ChildMouseMove(index, c->children[index].name, static_cast<unsigned>(wParam & 0xFFFF), x, y))
      ChildControl::ChildEnter(hwnd, wParam, lParam, true);
    if (ChildControl::FromWindow(hwnd, c, index)) RelayToTooltip(c->tooltip, hwnd, msg, wParam, lParam);
  } else if (const ButtonRoute* route = RouteOf(msg)) {
    const char* name = c->children[index].name;
    int go = route->down ? c->ChildMouseDown(index, name, route->button, x, y)
                         : c->ChildMouseUp(index, name, route->button, x, y);
    if (go && route->left && route->down) ChildControl::ChildPress(hwnd, wParam, lParam, true);
    if (go && route->left && !route->down) ChildControl::ChildRelease(hwnd, wParam, lParam, true);
    if (ChildControl::FromWindow(hwnd, c, index)) RelayToTooltip(c->tooltip, hwnd, msg, wParam, lParam);
  } else if (IsDoubleClick(msg)) {
    c->ChildDblClick(index, c->children[index].name);
  } else if (msg == WM_DROPFILES) {
    c->ChildDrop(index, reinterpret_cast<HDROP>(wParam));
  } else if (msg == WM_MOUSELEAVE) {
    ChildControl::ChildLeave(hwnd, wParam, lParam, true);
  } else if (msg == WM_KEYDOWN && found) {
    c->ChildKeyDown(index, c->children[index].name, static_cast<int>(wParam), static_cast<LONG>(lParam));
  }
  return CommonChildMessage(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ChildImageWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    ChildControl::PaintPicture(hwnd);
    return 1;
  }
  return CommonChildMessage(hwnd, msg, wParam, lParam);
}
