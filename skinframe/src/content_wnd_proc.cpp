// Routes the messages of a content window to its object's virtual operations.
#include "message_relay.h"
#include "skinframe/content.h"

using skinframe::HighSigned;
using skinframe::LowSigned;
using skinframe::RelayToTooltip;

namespace {

struct ButtonMessage {
  UINT down;
  UINT up;
  short button;
};
constexpr ButtonMessage kButtons[] = {
    {WM_LBUTTONDOWN, WM_LBUTTONUP, 1},
    {WM_MBUTTONDOWN, WM_MBUTTONUP, 2},
    {WM_RBUTTONDOWN, WM_RBUTTONUP, 3},
};

}  // namespace

LRESULT CALLBACK ContentWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* content = reinterpret_cast<CContent*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (!content) return DefWindowProc(hwnd, msg, wParam, lParam);
  if (unsigned long handled = content->BeforeProc(hwnd, msg, wParam, lParam)) return static_cast<LRESULT>(handled);
  short x = LowSigned(lParam);
  short y = HighSigned(lParam);
  switch (msg) {
    case WM_PAINT:
    case WM_ENABLE: {
      if (!content->face) break;
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(hwnd, &paint);
      HDC memory = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(memory, content->face);
      BITMAP info{};
      GetObject(content->face, sizeof(info), &info);
      int width = content->paintW < 1 ? info.bmWidth : content->paintW;
      int height = content->paintH < 1 ? info.bmHeight : content->paintH;
      BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
      SelectObject(memory, old);
      DeleteDC(memory);
      EndPaint(hwnd, &paint);
      return 1;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_KEYDOWN:
      content->KeyDown(static_cast<int>(wParam), static_cast<LONG>(lParam));
      break;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_KEYMENU) content->KeyDown(SC_KEYMENU, static_cast<LONG>(lParam));
      break;
    case WM_MOUSEMOVE:
      content->MouseMove(static_cast<short>(wParam & 0xFFFF), x, y);
      RelayToTooltip(content->tooltip, hwnd, msg, wParam, lParam);
      break;
    default:
      for (const ButtonMessage& button : kButtons) {
        if (msg == button.down) {
          SetCapture(hwnd);
          content->MouseDown(button.button, x, y);
          RelayToTooltip(content->tooltip, hwnd, msg, wParam, lParam);
        } else if (msg == button.up) {
          ReleaseCapture();
          content->Click();
          content->MouseUp(button.button, x, y);
          RelayToTooltip(content->tooltip, hwnd, msg, wParam, lParam);
        }
      }
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
