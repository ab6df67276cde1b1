// One frame of the preview through inkline: riLoadScene, riRenderScene and the colour and mask
// reads, for a 30-character line of text at 256 x 256. Run on one core (taskset -c 0).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/image.h"
#include "platform/modules.h"
#include "renderer_common/param_value.h"
#include "test_scenes/renderer_plugin.h"
#include "test_scenes/test_scene.h"

namespace {

constexpr int kSide = 256;
constexpr const char* kText = "Lumora Studio 3D text meshes!!";  // 30 characters

// The plug-in reads its parameter file from the current folder: the program folder.
const testscenes::RendererFunctions* Plugin() {
  static testscenes::RendererFunctions ri;
  static bool loaded = [] {
    imaging::Initialize();
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(INKLINE_APP_DIR);
    HMODULE module = LoadLibrary(INKLINE_APP_DIR "/inkline.pxr");
    std::filesystem::current_path(previous);
    std::string missing;
    return testscenes::BindRenderer(module, ri, &missing);
  }();
  return loaded ? &ri : nullptr;
}

void Frame(benchmark::State& state, int style, int antiAlias) {
  const testscenes::RendererFunctions* ri = Plugin();
  testscenes::SceneOptions options;
  options.width = options.height = kSide;
  std::copy(testscenes::kTextEye, testscenes::kTextEye + 3, options.eye);
  std::string error;
  auto scene = testscenes::MakeTextScene(kText, options, &error);
  if (!ri || !scene || !ri->riInitRenderer(kSide, kSide, 32)) {
    state.SkipWithError(ri ? error.c_str() : "inkline.pxr not loaded");
    return;
  }
  ri->riSetParameter(style, "Reset", 0);
  ri->riSetParameter(style, "AntiAlias", antiAlias);
  ri->riSetParameter(style, "ClipSize", PackSize(kSide, kSide));
  ri->riSetParameter(style, "TextureBlend", 2);
  std::vector<uint32_t> colour(kSide * kSide), mask(kSide * kSide);
  PX_SCENE& record = scene->record();
  for (auto _ : state) {
    ri->riLoadScene(&record);
    if (ri->riRenderScene(&record) != 1) {
      state.SkipWithError("render refused");
      break;
    }
    ri->riGetBuffer(1, colour.data());
    ri->riGetBuffer(8, mask.data());
    benchmark::DoNotOptimize(colour.data());
  }
  ri->riCloseRenderer();
  state.counters["triangles"] = scene->triangleCount();
}

BENCHMARK_CAPTURE(Frame, style14, 14, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, style15, 15, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, style18, 18, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, style15_antialias1, 15, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, style15_antialias2, 15, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
