// Shows the demo skin on the real display and records the child operations that arrive, with a
// picture of the window after each one. Driven from outside by synthetic X input.
//   skin_click_demo <skin folder> <ready file> <log file> <picture folder> <quit file>
// The ready file lists "name x y" screen points to click (centres of hit windows and thumbs).
#include <platform/system.h>
#include <platform/testing.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "skinframe/content.h"

namespace {

constexpr DWORD kLifetimeMs = 60000;
constexpr DWORD kQuitLookMs = 10;

class ClickDemo : public CContent {
 public:
  ClickDemo(FILE* log, std::string pictures) : log_(log), pictures_(std::move(pictures)) {}

  int ChildClick(int index, const char* name) override {
    int on = 0;
    GetChildButtonState(index, &on);
    Record("Click " + std::string(name) + " on=" + std::to_string(on), name);
    return 1;
  }
  int ChildChange(int, const char* name, int value) override {
    Record("Change " + std::string(name) + " " + std::to_string(value), name);
    return 1;
  }
  int ChildMouseDown(int, const char* name, short button, short, short) override {
    Record("MouseDown " + std::string(name) + " " + std::to_string(button), nullptr);
    return 1;
  }

  // Writes the picture asked for by the last operation once its repaints are done.
  void TakePendingPicture() {
    if (pending_.empty()) return;
    UpdateWindow(hwnd);
    PlatformWriteWindowPng(hwnd, FALSE, (pictures_ + "/" + pending_ + ".png").c_str());
    pending_.clear();
  }
  void Picture(const std::string& name) {
    pending_ = name;
    TakePendingPicture();
  }

 private:
  void Record(const std::string& line, const char* pictureOf) {
    fprintf(log_, "%s\n", line.c_str());
    fflush(log_);
    if (pictureOf) {
      std::string name = std::to_string(++shots_) + "_";
      for (const char* p = pictureOf; *p; ++p) name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      pending_ = name;
    }
  }

  FILE* log_;
  std::string pictures_;
  std::string pending_;
  int shots_ = 0;
};

POINT Centre(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void Pump() {
  MSG msg{};
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    fprintf(stderr, "usage: %s <skin folder> <ready file> <log file> <picture folder> <quit file>\n", argv[0]);
    return 2;
  }
  FILE* log = fopen(argv[3], "w");
  if (!log) return 3;
  ClickDemo demo(log, argv[4]);
  try {
    if (!demo.Create(nullptr, 100, 100, WS_POPUP, argv[1], "Demo.cnt", argv[1], ".bmp", CNT_REGION_NONE)) return 4;
  } catch (const CContentError& error) {
    fprintf(stderr, "the demo skin did not load: code %d\n", error.m_code);
    return 5;
  }
  demo.ShowContent(SW_SHOW);
  Pump();
  demo.Picture("0_start");
  FILE* ready = fopen(argv[2], "w");
  if (!ready) return 6;
  for (const char* name : {"Apply", "@1Large", "%Grid", "|Zoom"}) {
    int index = demo.GetChildByName(name);
    // Scroll bars are dragged by their thumb.
    HWND target = name[0] == '|' ? demo.GetChildImageHWND(index) : demo.GetChildResponseHWND(index);
    POINT p = Centre(target);
    fprintf(ready, "%s %ld %ld\n", name, static_cast<long>(p.x), static_cast<long>(p.y));
  }
  fclose(ready);
  // Until told to quit, or a minute has passed: input wakes the wait, the quit file is looked
  // at between.
  const DWORD start = GetTickCount();
  while (access(argv[5], F_OK) != 0 && GetTickCount() - start < kLifetimeMs) {
    Pump();
    demo.TakePendingPicture();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kQuitLookMs, QS_ALLINPUT);
  }
  demo.Close();
  fclose(log);
  return 0;
}
