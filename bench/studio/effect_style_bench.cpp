// One style command end to end on the shown main window, headless, at the default preview
// size: the command through the main frame's dispatch, the style record, the scene and the
// render. One case per effect style with a panel. Target: 150 ms each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "effects/ad_effect.h"
#include "effects/style_commands.h"
#include "effects/style_panel.h"
#include "effects/effect_real.h"
#include "engine/pictor2.h"
#include "platform/files.h"
#include "scene/open_file.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "shell/studio_main.h"
#include "shown_studio.h"

namespace {

const int kCodes[] = {0x10000, 0x10001, 0x10002, 0x10003, 0x10004, 0x10005, 0x10006, 0x10007, 0x10008, 0x10009,
                      0x1000a, 0x1000b, 0x1000c, 0x1000d, 0x10010, 0x10011, 0x10012, 0x20001, 0x20002, 0x20003,
                      0x20004, 0x20005, 0x20006, 0x20007};

CMainFrame* OpenStudio() {
  static CMainFrame* frame = [] {
    CMainFrame* opened = OpenShownStudio();
    if (opened) OpenFileByKind(OPEN_MODEL, ".\\System\\", "Light-logo.scx");
    return opened;
  }();
  return frame;
}

// The style's first ranged value, else its reset: what one user action sends.
int CommandOf(int code) {
  const int index = StylePanelFromEffect(code);
  if (index == 1) return RealSurfaceLayout().edits[0].command;
  const StylePanelLayout* layout = FindStylePanelLayout(index);
  if (!layout) return 0;
  return layout->edits.empty() ? layout->resetCommand : layout->edits[0].command;
}

void BM_StyleCommand(benchmark::State& state) {
  CMainFrame* frame = OpenStudio();
  if (!frame || !m_oImageDesc.oSceneDesc.szModelPath[0]) {
    state.SkipWithError("the studio or its model did not open");
    return;
  }
  const int code = kCodes[state.range(0)];
  static ImageDesc work;
  work = m_oImageDesc;
  if (!GetStyleInfo2(code, &work, 0)) {
    state.SkipWithError("no such style");
    return;
  }
  g_currentStyle = work.oSceneDesc.oStyle;
  const int command = CommandOf(code);
  if (!command) {
    state.SkipWithError("the clay and wire styles have no command");
    return;
  }
  state.SetLabel(std::to_string(code));
  int value = 0;
  for (auto _ : state) {
    value = (value + 37) % 101;
    SendMessage(frame->GetHWND(), WM_COMMAND, static_cast<WPARAM>(command), ControlValue(value));
  }
}
BENCHMARK(BM_StyleCommand)->DenseRange(0, 23)->Unit(benchmark::kMillisecond);

}  // namespace

// The engine's renderers are closed before the process's exit handlers free their globals,
// as the studio does when it ends.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (CMainFrame* frame = OpenStudio()) CloseMainWindow(frame);
  Pictor2Shutdown();
  return 0;
}
