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
#include "shown_studio.h"

namespace {

void EnterProgramFolder() {
  static bool done = [] {
    EnterStudioProgramFolder();
    std::snprintf(g_windowTitle, sizeof g_windowTitle, "Lumora Studio");
    return true;
  }();
  (void)done;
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
    PumpStudioMessages();
    state.PauseTiming();
    if (frame) CloseMainWindow(frame);
    PumpStudioMessages();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToShownWindow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
