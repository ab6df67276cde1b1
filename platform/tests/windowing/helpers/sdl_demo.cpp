// A shaped top-level window with two coloured child windows and a list on the SDL display.
// Writes the ready file once shown and painted; a left click on a child writes the child's id to
// the result file and ends with code 0. Ends with code 1 after a minute without a click.
#include <cstdio>

#include "platform/controls.h"
#include "sdl_helper.h"

namespace {

const char* resultPath = nullptr;
WNDPROC listProc = nullptr;

// Sets its bar whenever it erases, as the studio's pop-up lists do: it must still come to rest.
LRESULT CALLBACK BarSettingList(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_ERASEBKGND) SetScrollPos(hwnd, SB_VERT, 0, TRUE);
  return CallWindowProc(listProc, hwnd, msg, w, l);
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
      FillRect(hdc, &r, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (GetDlgCtrlID(hwnd) != 0) {
        if (FILE* f = std::fopen(resultPath, "w")) {
          std::fprintf(f, "%d\n", GetDlgCtrlID(hwnd));
          std::fclose(f);
        }
        PostQuitMessage(0);
      }
      return 0;
    case WM_TIMER: PostQuitMessage(1); return 0;
    default: return DefWindowProc(hwnd, msg, w, l);
  }
}

HWND Make(DWORD style, int x, int y, int w, int h, HWND parent, int id, COLORREF color) {
  HWND hwnd = CreateWindowEx(0, "SdlDemo", "Lumora SDL demo", style, x, y, w, h, parent,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  SetWindowLongPtr(hwnd, GWLP_USERDATA, color);
  return hwnd;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  resultPath = argv[2];
  WNDCLASS wc{};
  wc.lpfnWndProc = Proc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "SdlDemo";
  RegisterClass(&wc);
  HWND top = Make(WS_POPUP | WS_CLIPCHILDREN, 100, 100, 300, 200, nullptr, 0, RGB(220, 30, 30));
  Make(WS_CHILD | WS_VISIBLE, 60, 70, 60, 60, top, 1, RGB(30, 30, 220));
  Make(WS_CHILD | WS_VISIBLE, 180, 70, 60, 60, top, 2, RGB(30, 200, 30));
  HWND list = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
                             130, 140, 60, 40, top, nullptr, nullptr, nullptr);
  listProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BarSettingList)));
  SetWindowRgn(top, CreateEllipticRgn(0, 0, 300, 200), FALSE);
  ShowWindow(top, SW_SHOW);
  UpdateWindow(top);
  SetTimer(top, 1, 60000, nullptr);
  sdl_helper::Ready(argv[1]);
  MSG msg;
  int code = 1;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
  code = static_cast<int>(msg.wParam);
  DestroyWindow(top);
  return code;
}
