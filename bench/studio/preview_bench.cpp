// The preview after one user change: the start scene (the text "Effect" in the realistic
// style on the 256 x 256 canvas) on the shown main window, headless; each iteration sends
// one realistic-surface value through the main frame's dispatch, which re-renders the
// preview. Reported: the median of 50 changes (target 33 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "effects/effect_real.h"
#include "engine/pictor2.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "scene/scene_globals.h"
#include "scene/scene_transfer.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "shell/studio_main.h"
#include "shown_studio.h"

namespace {

CMainFrame* OpenStudio() {
  static CMainFrame* frame = [] {
    CMainFrame* opened = OpenShownStudio();
    if (opened) {
      // The start scene: the text template with the start text, as the text step shows it.
      std::snprintf(m_oImageDesc.oSceneDesc.szModelPath, sizeof m_oImageDesc.oSceneDesc.szModelPath,
                    "%s\\System\\textW_Custom.SCX", g_appFolder);
      SetModelKindFromDesc(&m_oImageDesc);
      std::snprintf(m_oImageDesc.oTextMesh.text, sizeof m_oImageDesc.oTextMesh.text, "Effect");
    }
    return opened;
  }();
  return frame;
}

void BM_PreviewAfterStyleChange(benchmark::State& state) {
  CMainFrame* frame = OpenStudio();
  const SceneDesc& scene = m_oImageDesc.oSceneDesc;
  if (!frame) {
    state.SkipWithError("the studio did not open");
    return;
  }
  if (scene.oStyle.effectCode != EFFECT_BUMP || scene.iWidth != 256 || scene.iHeight != 256 ||
      std::strcmp(m_oImageDesc.oTextMesh.text, "Effect") != 0) {
    char text[160];
    std::snprintf(text, sizeof text, "the start scene is not the realistic \"Effect\" at 256 x 256 (%#x, %d x %d, \"%.20s\")",
                  unsigned(scene.oStyle.effectCode), scene.iWidth, scene.iHeight, m_oImageDesc.oTextMesh.text);
    state.SkipWithError(text);
    return;
  }
  const int command = RealSurfaceLayout().edits[0].command;
  // The first render builds the text model; the changes after it are what is timed.
  SendMessage(frame->GetHWND(), WM_COMMAND, static_cast<WPARAM>(command), ControlValue(50));
  std::vector<double> ms;
  int value = 0;
  for (auto _ : state) {
    value = (value + 37) % 101;
    const auto start = std::chrono::steady_clock::now();
    SendMessage(frame->GetHWND(), WM_COMMAND, static_cast<WPARAM>(command), ControlValue(value));
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  // LUMORA_BENCH_PICTURE=<file.png> keeps the last preview, to look at.
  if (const char* picture = std::getenv("LUMORA_BENCH_PICTURE"))
    PlatformWriteWindowPng(frame->GetChildImageHWND(frame->Child(FC_DISPLAY)), FALSE, picture);
  std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
}
BENCHMARK(BM_PreviewAfterStyleChange)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

// The engine's renderers are closed before the process's exit handlers free their globals.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (CMainFrame* frame = OpenStudio()) CloseMainWindow(frame);
  Pictor2Shutdown();
  return 0;
}
