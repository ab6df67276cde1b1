// Playing a cached 256 x 256 animation: every shown frame compares the cache key with the
// scene in full and copies 262,144 bytes. Target: at most 0.5 ms per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "frame_engine.h"
#include "scene/frame_cache.h"
#include "scene/playback.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "shell/shell_globals.h"

namespace {

constexpr int kSide = 256;
constexpr int kFrames = 30;

void CachedFrame(benchmark::State& state) {
  setenv("LUMORA_DISPLAY", "headless", 1);
  g_pMainFrame = nullptr;
  ResetImageDesc(1);
  g_fullRender = 1;
  SceneDesc& scene = m_oImageDesc.oSceneDesc;
  scene.iWidth = scene.iRenderWidth = kSide;
  scene.iHeight = scene.iRenderHeight = kSide;
  std::strcpy(m_oImageDesc.oAnmDesc.szAnimPath, ".\\System\\Anim\\spin.scx");
  m_oImageDesc.oAnmDesc.iFrameCount = 10;
  g_playerFrameCount = kFrames;
  for (int f = 0; f < kFrames; ++f) ShowFrame(f, 1);  // the first pass
  const size_t renders = frame_engine::Renders().size();
  int frame = 0;
  for (auto _ : state) {
    ShowFrame(frame, 1);
    frame = (frame + 1) % kFrames;
    benchmark::DoNotOptimize(scene.pOutBuffer.get()[0]);
  }
  if (frame_engine::Renders().size() != renders) state.SkipWithError("a cached frame was rendered again");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
  FreeFrameCache();
}
BENCHMARK(CachedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
