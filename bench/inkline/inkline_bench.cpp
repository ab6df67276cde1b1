// One frame of the preview through inkline: riLoadScene, riRenderScene and the colour and mask
// reads, for a 30-character line of text at 256 x 256. Run on one core (taskset -c 0).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/image.h"
#include "platform/modules.h"
#include "platform/ptr32.h"
#include "renderer_common/param_value.h"
#include "test_scenes/render_case.h"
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

// The sketch-toon style draws its bands with generated hatch pictures.
void SetSketchTextures(const testscenes::RendererFunctions* ri, int style) {
  static const std::string folder = [] {
    const auto dir = std::filesystem::temp_directory_path() / "inkline_bench_hatches";
    std::filesystem::create_directories(dir);
    testscenes::WriteHatchPictures(dir.string());
    return dir.string();
  }();
  const std::vector<std::string> names = testscenes::HatchPictureNames(folder);
  for (size_t i = 0; i < names.size(); ++i) {
    std::string name = names[i];
    const uint32_t handle = Ptr32Register(name.data(), name.size() + 1);
    ri->riSetParameter(style, ("Texture" + std::to_string(i)).c_str(), static_cast<int>(handle));
    Ptr32Release(handle);
  }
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
  if (style == 17) SetSketchTextures(ri, style);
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

// riLoadScene alone: the mesh topology of the text's distinct geometry.
void Topology(benchmark::State& state) {
  const testscenes::RendererFunctions* ri = Plugin();
  testscenes::SceneOptions options;
  options.width = options.height = kSide;
  std::string error;
  auto scene = testscenes::MakeTextScene(kText, options, &error);
  if (!ri || !scene || !ri->riInitRenderer(kSide, kSide, 32)) {
    state.SkipWithError(ri ? error.c_str() : "inkline.pxr not loaded");
    return;
  }
  ri->riSetParameter(0, "Reset", 0);
  for (auto _ : state) benchmark::DoNotOptimize(ri->riLoadScene(&scene->record()));
  ri->riCloseRenderer();
  state.counters["triangles"] = scene->triangleCount();
}

const bool kRegistered = [] {
  for (int style = 0; style < 19; ++style)
    benchmark::RegisterBenchmark(("Frame/style" + std::to_string(style)).c_str(), Frame, style, 0)
        ->Unit(benchmark::kMillisecond);
  for (int style : {0, 3, 15, 17})
    benchmark::RegisterBenchmark(("Frame/style" + std::to_string(style) + "_antialias1").c_str(), Frame, style, 1)
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Frame/style15_antialias2", Frame, 15, 2)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Topology", Topology)->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
