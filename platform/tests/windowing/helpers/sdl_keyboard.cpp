// A window with a focused child on the SDL display shows a popup that does not activate (as a
// tooltip does), writes the ready file, and once a line comes through the go pipe destroys the
// popup; the characters the child then receives go to the result file. Code 1 after a minute
// without two characters.
#include <cstdio>
#include <string>

#include "sdl_helper.h"

namespace {

std::string typed;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_CHAR:
      if (GetDlgCtrlID(hwnd) == 1) typed += static_cast<char>(w);
      if (typed.size() >= 2) PostQuitMessage(0);
      return 0;
    case WM_TIMER: PostQuitMessage(1); return 0;
    default: return DefWindowProc(hwnd, msg, w, l);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  sdl_helper::RegisterClassOf("SdlKeyboard", Proc);
  HWND top = CreateWindowEx(0, "SdlKeyboard", "Lumora SDL keyboard", WS_POPUP, 100, 100, 300, 200, nullptr, nullptr,
                            nullptr, nullptr);
  HWND child = CreateWindowEx(0, "SdlKeyboard", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 50, 120, 100, top,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(1)), nullptr, nullptr);
  ShowWindow(top, SW_SHOW);
  UpdateWindow(top);
  SetFocus(child);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  HWND popup = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, "SdlKeyboard", "Lumora SDL popup",
                              WS_POPUP | WS_BORDER, 150, 320, 120, 24, top, nullptr, nullptr, nullptr);
  ShowWindow(popup, SW_SHOWNA);
  UpdateWindow(popup);
  sdl_helper::Ready(argv[1]);
  sdl_helper::WaitForGo(argv[2]);
  DestroyWindow(popup);
  SetTimer(top, 1, 60000, nullptr);
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (FILE* f = std::fopen(argv[3], "w")) {
    for (unsigned char c : typed) std::fprintf(f, "%02x ", c);
    std::fprintf(f, "\n");
    std::fclose(f);
  }
  DestroyWindow(top);
  return static_cast<int>(msg.wParam);
}
