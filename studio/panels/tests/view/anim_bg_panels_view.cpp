// Shows the animation and background Advance panels on a window that stands in for the main
// window and logs every command they send, until asked to quit.
//   anim_bg_panels_view <program folder> <ready file> <log file> <quit file>
// The ready file lists "name x y" screen points of children a driver clicks; "<log>.duration"
// holds the duration text whenever it changes.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "panels/ad_animation.h"
#include "panels/ad_background.h"
#include "platform/files.h"
#include "view_log.h"

namespace {

FILE* g_log = nullptr;

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND && g_log) {
    WriteLoggedCommand(g_log, static_cast<unsigned long>(wParam), static_cast<unsigned long>(lParam));
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void WritePoint(std::ofstream& out, CContent& panel, const char* name, int dx = 0, int dy = 0) {
  RECT r{};
  panel.GetChildRect(panel.GetChildByName(name), &r);
  POINT p{(r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2 + dy};
  ClientToScreen(panel.GetHWND(), &p);
  out << name << " " << p.x << " " << p.y << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: anim_bg_panels_view <program folder> <ready file> <log file> <quit file>\n");
    return 2;
  }
  std::string ready = argv[2], log = argv[3], quit = argv[4];
  g_log = std::fopen(log.c_str(), "w");
  // The background panel reads its palette from the program folder.
  SetCurrentDirectory(argv[1]);
  WNDCLASS wc{};
  wc.lpfnWndProc = &MainProc;
  wc.lpszClassName = "AnimBgPanelsView";
  wc.hbrBackground = CreateSolidBrush(RGB(0x2B, 0x2F, 0x36));
  RegisterClass(&wc);
  HWND main = CreateWindowEx(0, "AnimBgPanelsView", "Animation and background panels", WS_POPUP | WS_VISIBLE, 20, 20,
                             440, 310, nullptr, nullptr, nullptr, nullptr);
  CAdAnimation animation;
  CAdBackground background;
  HWND top = animation.CreatePanel(main, 10, 6, "CntData", "Advance6.cnt");
  RECT r{};
  GetWindowRect(top, &r);
  background.CreatePanel(main, 10, 6 + (r.bottom - r.top) + 6, "CntData", "Advance7.cnt");
  animation.SetValues(100, 10, 10, 0, 100);
  background.SetBackground(CAdBackground::kPictureModeSetter, 0, 2, 3, 2);
  background.SetParameter(CAdBackground::kSetRepeatX, 3, 20, 1, 1);
  background.SetParameter(CAdBackground::kSetRepeatY, 2, 20, 1, 1);
  animation.ShowContent(SW_SHOW);
  background.ShowContent(SW_SHOW);
  UpdateWindow(main);
  {
    std::ofstream out(ready + ".part");
    for (const char* name : {"#FNSpin", "#FRSpin", "TComb1"}) WritePoint(out, animation, name);
    for (const char* name : {"#color", "Combo1", "XUp"}) WritePoint(out, background, name);
    // A point inside the palette's second swatch row.
    RECT pal{};
    background.GetChildRect(background.GetChildByName("#colorpal"), &pal);
    POINT p{pal.left + 64, pal.top + 14};
    ClientToScreen(background.GetHWND(), &p);
    out << "palette " << p.x << " " << p.y << "\n";
  }
  std::rename((ready + ".part").c_str(), ready.c_str());
  SetTimer(main, 99, 20, nullptr);
  std::string shown;
  MSG msg;
  while (access(quit.c_str(), F_OK) != 0 && GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    if (shown != animation.durationText()) {
      shown = animation.durationText();
      PublishText(log + ".duration", shown);
    }
  }
  background.Close();
  animation.Close();
  DestroyWindow(main);
  std::fclose(g_log);
  return 0;
}
