// Shows the project and object Advance panels on a window that stands in for the main window
// and logs every command they send, until asked to quit.
//   advance_panels_view <CntData folder> <ready file> <log file> <quit file>
// The ready file lists "name x y" screen points of children a driver clicks; "<log>.x" holds
// the text of the X move box whenever it changes.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "panels/ad1.h"
#include "panels/ad_object.h"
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

void WritePoint(std::ofstream& out, CContent& panel, const char* name) {
  RECT r{};
  panel.GetChildRect(panel.GetChildByName(name), &r);
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(panel.GetHWND(), &p);
  out << name << " " << p.x << " " << p.y << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: advance_panels_view <CntData folder> <ready file> <log file> <quit file>\n");
    return 2;
  }
  std::string folder = argv[1], ready = argv[2], log = argv[3], quit = argv[4];
  g_log = std::fopen(log.c_str(), "w");
  WNDCLASS wc{};
  wc.lpfnWndProc = &MainProc;
  wc.lpszClassName = "AdvancePanelsView";
  wc.hbrBackground = CreateSolidBrush(RGB(0x2B, 0x2F, 0x36));
  RegisterClass(&wc);
  HWND main = CreateWindowEx(0, "AdvancePanelsView", "Advance panels", WS_POPUP | WS_VISIBLE, 20, 20, 440, 244, nullptr,
                             nullptr, nullptr, nullptr);
  CAd1 project;
  CAdObject object;
  HWND top = project.CreatePanel(main, 10, 6, folder.c_str(), "Advance1.cnt");
  RECT r{};
  GetWindowRect(top, &r);
  object.CreatePanel(main, 10, 6 + (r.bottom - r.top) + 6, folder.c_str(), "Advance2.cnt");
  project.EnableExport(1);
  object.EnableModes(1);
  project.ShowContent(SW_SHOW);
  object.ShowContent(SW_SHOW);
  UpdateWindow(main);
  {
    std::ofstream out(ready + ".part");
    for (const char* name : {"Import", "Export"}) WritePoint(out, project, name);
    for (const char* name : {"@1Trans", "@1Rot", "@1Scale", "%X", "%Y", "%Z", "#XTrans", "XTrans1", "XTrans2", "Reset"})
      WritePoint(out, object, name);
  }
  std::rename((ready + ".part").c_str(), ready.c_str());
  SetTimer(main, 99, 20, nullptr);
  std::string shown;
  MSG msg;
  while (access(quit.c_str(), F_OK) != 0 && GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    char text[16] = {};
    GetWindowText(object.Edit(0), text, sizeof text);
    if (shown != text) {
      shown = text;
      PublishText(log + ".x", shown);
    }
  }
  object.Close();
  project.Close();
  DestroyWindow(main);
  std::fclose(g_log);
  return 0;
}
