// Two child windows on the SDL display, the first with the focus; a click gives a child the
// focus. Writes the ready file once shown, then reads no input until a line comes through the
// go pipe, so that whatever was typed meanwhile arrives at once. The characters each child
// receives go to the result file ("<id> <hex> ..." a line), written after two characters;
// code 1 after a minute without them.
#include <cstdio>
#include <string>

#include "sdl_helper.h"

namespace {

std::string typed[3];

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  const int id = GetDlgCtrlID(hwnd);
  switch (msg) {
    case WM_LBUTTONDOWN:
      if (id) SetFocus(hwnd);
      return 0;
    case WM_CHAR:
      if (id) typed[id] += static_cast<char>(w);
      if (typed[1].size() + typed[2].size() >= 2) PostQuitMessage(0);
      return 0;
    case WM_TIMER: PostQuitMessage(1); return 0;
    default: return DefWindowProc(hwnd, msg, w, l);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  sdl_helper::RegisterClassOf("SdlTyping", Proc);
  HWND top = CreateWindowEx(0, "SdlTyping", "Lumora SDL typing", WS_POPUP, 100, 100, 300, 200, nullptr, nullptr,
                            nullptr, nullptr);
  HWND first = nullptr;
  for (int id : {1, 2}) {
    HWND child = CreateWindowEx(0, "SdlTyping", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 20 + (id - 1) * 140, 50, 120,
                                100, top, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    if (id == 1) first = child;
  }
  ShowWindow(top, SW_SHOW);
  UpdateWindow(top);
  SetFocus(first);
  sdl_helper::Ready(argv[1]);
  sdl_helper::WaitForGo(argv[2]);
  SetTimer(top, 1, 60000, nullptr);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (FILE* f = std::fopen(argv[3], "w")) {
    for (int id : {1, 2}) {
      std::fprintf(f, "%d", id);
      for (unsigned char c : typed[id]) std::fprintf(f, " %02x", c);
      std::fprintf(f, "\n");
    }
    std::fclose(f);
  }
  DestroyWindow(top);
  return static_cast<int>(msg.wParam);
}
