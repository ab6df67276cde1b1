// Window procedures of a child's hit and picture windows. They own the child's window tag and
// keep the face beneath visible; the children's hover, press, drag and painting behaviour is
// added here on top of this.
#include "child_window_tag.h"
#include "skinframe/content.h"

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

}  // namespace

LRESULT CALLBACK ChildRespWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ChildWindowTag* tag = ChildTagOf(hwnd);
  if (IsMouseMessage(msg) && (!tag || !tag->owner)) return 1;
  return CommonChildMessage(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ChildImageWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return CommonChildMessage(hwnd, msg, wParam, lParam);
}
