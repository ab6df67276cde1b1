// One light command end to end, headless, in the program folder: the first angle of the
// selected light stepped on the shown main window with the light page's Advance panel open,
// so the scene renders and shows, the light thumbnail renders and the panel takes it.
// Target: within 150 ms at the default preview size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "scene/scene_globals.h"
#include "scene/scene_transfer.h"
#include "shell/command_families.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "shell/studio_main.h"
#include "shown_studio.h"

namespace {

void BM_LightAngleCommand(benchmark::State& state) {
  CMainFrame* frame = OpenShownStudio();
  if (!frame) {
    state.SkipWithError("the main window did not open");
    return;
  }
  std::snprintf(m_oImageDesc.oSceneDesc.szModelPath, sizeof m_oImageDesc.oSceneDesc.szModelPath,
                "%s\\system\\Light-Logo.scx", g_appFolder);
  GetSceneLight(&g_currentLight, &m_oImageDesc);
  frame->advanceOpen[8] = 1;
  state.counters["width"] = m_oImageDesc.oSceneDesc.iWidth;
  state.counters["height"] = m_oImageDesc.oSceneDesc.iHeight;
  int angle = 0;
  for (auto _ : state) {
    angle = (angle + 7) % 360;
    LightImageCommand(frame, 0x10000512, angle);
  }
  CloseShownStudio(frame);
}
BENCHMARK(BM_LightAngleCommand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
