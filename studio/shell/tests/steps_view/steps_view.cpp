// The studio's main window with its step panels, run in a given program folder with the
// editing buttons on as after a scene was opened, for driving under an X server. It prints
// "ready" once shown and "page N" whenever the current step changes.
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/windowing.h"
#include "scene/scene_globals.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "shell/studio_main.h"
#include "shell/text_ids.h"

namespace {

int g_reportedPage = -1;

void CALLBACK ReportPage(HWND, UINT, UINT_PTR, DWORD) {
  if (!g_pMainFrame || g_pMainFrame->currentPage == g_reportedPage) return;
  g_reportedPage = g_pMainFrame->currentPage;
  std::printf("page %d\n", g_reportedPage);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: steps_view <program folder>\n");
    return 2;
  }
  SetCurrentDirectory(argv[1]);
  std::snprintf(g_appFolder, sizeof g_appFolder, "%s", argv[1]);
  std::snprintf(g_iniPath, sizeof g_iniPath, "%s\\q7l2.ini", g_appFolder);
  std::snprintf(g_windowTitle, sizeof g_windowTitle, "Lumora Studio");
  g_resLibrary.Load((std::string(argv[1]) + "/Q7LStudioRes.so").c_str());
  LoadResString(resources::IDS_CAPTION_SHELL, g_shellCaption, sizeof g_shellCaption);
  CMainFrame* frame = OpenMainWindow(SW_SHOW);
  if (!frame) return 1;
  frame->EnableEditButtons(1);
  SetTimer(nullptr, 0, 50, &ReportPage);
  std::printf("ready\n");
  std::fflush(stdout);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  CloseMainWindow(frame);
  return 0;
}
