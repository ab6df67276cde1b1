// What the helper programs of the SDL display tests share: their window class and the files
// through which they tell the test they are ready and hear when to go on.
#pragma once

#include <cstdio>

#include "platform/windowing.h"

namespace sdl_helper {

// A white class with the arrow cursor.
inline void RegisterClassOf(const char* name, WNDPROC proc, UINT style = 0) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

// Handles the messages waiting (the windows shown and painted), then writes the ready file.
inline void Ready(const char* path) {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  if (FILE* f = std::fopen(path, "w")) {
    std::fprintf(f, "ready\n");
    std::fclose(f);
  }
}

// Blocks until a line comes through the pipe `path`; the display is not read meanwhile.
inline void WaitForGo(const char* path) {
  if (FILE* go = std::fopen(path, "r")) {
    std::fgetc(go);
    std::fclose(go);
  }
}

}  // namespace sdl_helper
