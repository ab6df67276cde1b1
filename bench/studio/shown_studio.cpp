#include "shown_studio.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "shell/studio_main.h"

void PumpStudioMessages() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

void EnterStudioProgramFolder() {
  setenv("LUMORA_DISPLAY", "headless", 1);
  SetCurrentDirectory(LUMORA_APP_DIR);
  std::snprintf(g_appFolder, sizeof g_appFolder, "%s", LUMORA_APP_DIR);
  std::snprintf(g_iniPath, sizeof g_iniPath, "%s\\q7l2.ini", g_appFolder);
  g_resLibrary.Load((std::string(LUMORA_APP_DIR) + "/Q7LStudioRes.so").c_str());
}

CMainFrame* OpenShownStudio() {
  EnterStudioProgramFolder();
  CMainFrame* frame = OpenMainWindow(SW_SHOW);
  if (frame) PumpStudioMessages();
  return frame;
}

void CloseShownStudio(CMainFrame* frame) {
  CloseMainWindow(frame);
  PumpStudioMessages();
}
