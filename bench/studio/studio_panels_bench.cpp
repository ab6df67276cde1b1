// Making the step panels on the shown main window, headless, in the program folder: the
// Operation panels of nine steps and the project and object Advance panels, objects and
// windows with their set-up. Target: within 50 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "panels/page_objects.h"
#include "platform/files.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "shell/studio_main.h"

namespace {

void Pump() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

void BM_CreateStepPanels(benchmark::State& state) {
  setenv("LUMORA_DISPLAY", "headless", 1);
  SetCurrentDirectory(LUMORA_APP_DIR);
  std::snprintf(g_appFolder, sizeof g_appFolder, "%s", LUMORA_APP_DIR);
  std::snprintf(g_iniPath, sizeof g_iniPath, "%s\\q7l2.ini", g_appFolder);
  g_resLibrary.Load((std::string(LUMORA_APP_DIR) + "/Q7LStudioRes.so").c_str());
  CMainFrame* frame = OpenMainWindow(SW_SHOW);
  if (!frame) {
    state.SkipWithError("the main window did not open");
    return;
  }
  Pump();
  for (auto _ : state) {
    state.PauseTiming();
    DestroyAllPages();
    Pump();
    state.ResumeTiming();
    ConstructPageObjects();
    CreateAllPages();
  }
  CloseMainWindow(frame);
  Pump();
}
BENCHMARK(BM_CreateStepPanels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
