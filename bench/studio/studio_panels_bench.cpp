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
#include "shown_studio.h"

namespace {

void BM_CreateStepPanels(benchmark::State& state) {
  CMainFrame* frame = OpenShownStudio();
  if (!frame) {
    state.SkipWithError("the main window did not open");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    DestroyAllPages();
    PumpStudioMessages();
    state.ResumeTiming();
    ConstructPageObjects();
    CreateAllPages();
  }
  CloseShownStudio(frame);
}
BENCHMARK(BM_CreateStepPanels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
