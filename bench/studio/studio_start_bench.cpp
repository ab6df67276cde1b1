// The studio's start to its shown main window, headless, by phase, in the program folder:
// the start-up checks, the main frame's construction (engine, scene defaults, user folders,
// settings, cursors), and the whole window (frame, skin, set-up, centring, showing, first
// paint of the preview). Target: the whole start within 1 s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/pictor2.h"
#include "platform/files.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "shell/startup_checks.h"
#include "shell/studio_main.h"

namespace {

void EnterProgramFolder() {
  static bool done = [] {
    setenv("LUMORA_DISPLAY", "headless", 1);
    SetCurrentDirectory(LUMORA_APP_DIR);
    std::snprintf(g_appFolder, sizeof g_appFolder, "%s", LUMORA_APP_DIR);
    std::snprintf(g_iniPath, sizeof g_iniPath, "%s\\q7l2.ini", g_appFolder);
    std::snprintf(g_windowTitle, sizeof g_windowTitle, "Lumora Studio");
    g_resLibrary.Load((std::string(LUMORA_APP_DIR) + "/Q7LStudioRes.so").c_str());
    return true;
  }();
  (void)done;
}

void Pump() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

void BM_StartChecks(benchmark::State& state) {
  EnterProgramFolder();
  for (auto _ : state) {
    benchmark::DoNotOptimize(CheckDirectX());
    benchmark::DoNotOptimize(CheckSystemFiles(g_appFolder));
  }
}
BENCHMARK(BM_StartChecks)->Unit(benchmark::kMillisecond);

void BM_MainFrameConstruction(benchmark::State& state) {
  EnterProgramFolder();
  for (auto _ : state) {
    CMainFrame* frame = new CMainFrame();
    state.PauseTiming();
    delete frame;
    Pictor2Shutdown();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MainFrameConstruction)->Unit(benchmark::kMillisecond);

void BM_StartToShownWindow(benchmark::State& state) {
  EnterProgramFolder();
  for (auto _ : state) {
    CMainFrame* frame = OpenMainWindow(SW_SHOW);
    Pump();
    state.PauseTiming();
    if (frame) CloseMainWindow(frame);
    Pump();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToShownWindow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
