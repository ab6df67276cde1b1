// Frame times of the renderer plug-ins on a 30-character line of 3D text from glyphmesh at the
// studio's text defaults, 256 x 256, two lights: each lustre material, and a soft shadow
// (SoftBlur 1.0) with glow against the same style without them on lustre and on inkline.
// The plug-ins are single-threaded; run pinned to one core (taskset -c 0).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>
#include <memory>
#include <string>

#include "imaging/image.h"
#include "platform/modules.h"
#include "platform/ptr32.h"
#include "renderer_common/param_value.h"
#include "test_scenes/renderer_plugin.h"
#include "test_scenes/test_scene.h"

namespace {

constexpr int kSize = 256;
constexpr const char* kText = "Lumora Studio renders 3D text!";  // 30 characters

struct Plugin {
  HMODULE module = nullptr;
  testscenes::RendererFunctions ri;
  bool lustre = false;
};

// Loads a plug-in from the program folder, where its parameter file lies, and starts it.
Plugin* Load(const char* name) {
  static std::map<std::string, std::unique_ptr<Plugin>> plugins;
  auto& slot = plugins[name];
  if (slot) return slot.get();
  imaging::Initialize();
  std::filesystem::current_path(LUMORA_APP_DIR);
  auto plugin = std::make_unique<Plugin>();
  plugin->module = LoadLibrary((std::string(LUMORA_APP_DIR) + "/" + name).c_str());
  std::string missing;
  if (!plugin->module || !testscenes::BindRenderer(plugin->module, plugin->ri, &missing)) return nullptr;
  plugin->lustre = std::string(name) == "lustre.pxr";
  slot = std::move(plugin);
  return slot.get();
}

bool Start(Plugin& p, int style) {
  auto& ri = p.ri;
  const int started = p.lustre ? ri.riInitRenderer(0, kSize, 32) : ri.riInitRenderer(kSize, kSize, 32);
  return started && ri.riSetParameter(style, "ImageSize", PackSize(kSize, kSize)) &&
         ri.riSetParameter(style, "Style", style);
}

void ShadowAndGlow(Plugin& p, int style) {
  auto& ri = p.ri;
  ri.riSetParameter(style, "ShadowMode", 2);
  ri.riSetParameter(style, "ShadowFlag", 3);
  ri.riSetParameter(style, "ShadowPlaneZ", BitsFromFloat(-1.0f));
  ri.riSetParameter(style, "SoftBlur", BitsFromFloat(1.0f));
  ri.riSetParameter(style, "GlowMode", 1);
  ri.riSetParameter(style, "GlowWidth", 8);
  ri.riSetParameter(style, "GLOWBlur", BitsFromFloat(0.5f));
}

// BUMP draws its relief from a map: a 128 x 128 grid of ridges in the temporary folder.
std::string BumpMapPath() {
  static std::string path;
  if (!path.empty()) return path;
  std::vector<uint32_t> pixels(128 * 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) pixels[y * 128 + x] = 0xFF000000u | (((x / 8 + y / 8) % 2) ? 0xC8C8C8u : 0x404040u);
  imaging::Image* image = imaging::CreateImage(128, 128, "BGRA", pixels.data());
  const std::string candidate = (std::filesystem::temp_directory_path() / "lustre_bench_bump.bmp").string();
  if (image && imaging::WriteImage(image, candidate.c_str())) path = candidate;
  imaging::DestroyImages(image);
  return path;
}

void RenderLoop(benchmark::State& state, const char* name, int style, bool effects) {
  Plugin* p = Load(name);
  if (!p || !Start(*p, style)) {
    state.SkipWithError("the plug-in does not start");
    return;
  }
  testscenes::SceneOptions options;
  options.width = options.height = kSize;
  std::copy(testscenes::kTextEye, testscenes::kTextEye + 3, options.eye);
  std::string error;
  auto scene = testscenes::MakeTextScene(kText, options, &error);
  if (!scene) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (effects) ShadowAndGlow(*p, style);
  std::string bump = style == 6 ? BumpMapPath() : std::string();
  uint32_t bumpHandle = 0;
  if (!bump.empty()) {
    bumpHandle = Ptr32Register(bump.data(), bump.size() + 1);
    p->ri.riSetParameter(style, "BumpImage", static_cast<int>(bumpHandle));
  }
  PX_SCENE& record = scene->record();
  p->ri.riLoadScene(&record);
  for (auto _ : state) {
    if (!p->ri.riRenderScene(&record)) {
      state.SkipWithError("render refused");
      break;
    }
  }
  state.counters["triangles"] = scene->triangleCount();
  p->ri.riCloseRenderer();
  if (bumpHandle) Ptr32Release(bumpHandle);
}

const char* const kMaterials[8] = {"PHONG", "GOLD", "SILVER", "COPPER", "MARBLE", "WOOD", "BUMP", "CLAY"};

void BM_LustreMaterial(benchmark::State& state) {
  const int style = static_cast<int>(state.range(0));
  state.SetLabel(kMaterials[style]);
  RenderLoop(state, "lustre.pxr", style, false);
}
BENCHMARK(BM_LustreMaterial)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

void BM_LustreShadowGlow(benchmark::State& state) {
  state.SetLabel(state.range(0) ? "PHONG with soft shadow and glow" : "PHONG plain");
  RenderLoop(state, "lustre.pxr", 0, state.range(0) != 0);
}
BENCHMARK(BM_LustreShadowGlow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_InklineShadowGlow(benchmark::State& state) {
  state.SetLabel(state.range(0) ? "preview with soft shadow and glow" : "preview plain");
  RenderLoop(state, "inkline.pxr", 15, state.range(0) != 0);
}
BENCHMARK(BM_InklineShadowGlow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
