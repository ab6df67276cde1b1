// A window of a class that takes double clicks on the SDL display, busy for a while with its
// first press (as a program loading what was clicked). Writes the ready file once shown; ends
// with 0 at a double click, 3 when the second press came as a plain one, 1 after a minute.
#include <chrono>
#include <thread>

#include "sdl_helper.h"

namespace {

int presses = 0;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_LBUTTONDOWN:
      // Busy longer than the double-click time, so the second press waits in the display's
      // queue: the work under test, not a wait for it.
      if (++presses == 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * GetDoubleClickTime()));  // NOLINT(test-sleep)
      else PostQuitMessage(3);
      return 0;
    case WM_LBUTTONDBLCLK: PostQuitMessage(0); return 0;
    case WM_TIMER: PostQuitMessage(1); return 0;
    default: return DefWindowProc(hwnd, msg, w, l);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  sdl_helper::RegisterClassOf("SdlDoubleClick", Proc, CS_DBLCLKS);
  HWND top = CreateWindowEx(0, "SdlDoubleClick", "Lumora SDL double click", WS_POPUP, 100, 100, 300, 200, nullptr,
                            nullptr, nullptr, nullptr);
  ShowWindow(top, SW_SHOW);
  UpdateWindow(top);
  SetTimer(top, 1, 60000, nullptr);
  sdl_helper::Ready(argv[1]);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
  DestroyWindow(top);
  return static_cast<int>(msg.wParam);
}
