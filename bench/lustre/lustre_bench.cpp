// Frame times of the renderer plug-ins on a 30-character line of 3D text from glyphmesh at the
// studio's text defaults, 256 x 256, two lights: each lustre material, and a soft shadow
// (SoftBlur 1.0) with glow against the same style without them on lustre and on inkline.
// The plug-ins are single-threaded; run pinned to one core (taskset -c 0).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "imaging/image.h"
#include "platform/modules.h"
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
