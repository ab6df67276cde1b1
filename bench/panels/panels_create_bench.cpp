// Creating the panels' windows as the main frame does at start, on the main window before it
// is shown: skin, child table, numeric edits, faces and tooltips, then closing them. Target:
// all the step panels of the studio together within 50 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "panels/ad1.h"
#include "panels/ad_object.h"
#include "platform/files.h"

namespace {

HWND Parent() {
  static HWND parent = [] {
    setenv("LUMORA_DISPLAY", "headless", 1);
    SetCurrentDirectory(LUMORA_APP_DIR);
    return CreateWindowEx(0, "STATIC", "main", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                          nullptr);
  }();
  return parent;
}

template <class Panel>
void CreateAndClose(const char* skin) {
  Panel panel;
  benchmark::DoNotOptimize(panel.CreatePanel(Parent(), 372, 316, "CntData", skin));
  panel.Close();
}

void BM_ProjectAdvance(benchmark::State& state) {
  for (auto _ : state) CreateAndClose<CAd1>("Advance1.cnt");
}
BENCHMARK(BM_ProjectAdvance)->Unit(benchmark::kMillisecond);

void BM_ObjectAdvance(benchmark::State& state) {
  for (auto _ : state) CreateAndClose<CAdObject>("Advance2.cnt");
}
BENCHMARK(BM_ObjectAdvance)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
