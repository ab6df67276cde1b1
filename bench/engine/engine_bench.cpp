// The engine's own time per render (the plug-in left out) and the text rebuild.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "axes.h"
#include "compose.h"
#include "engine/pictor2.h"
#include "model_cache.h"
#include "platform/files.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "scene_builder.h"
#include "scx_format.h"
#include "text_model.h"

namespace {

constexpr char kText[] = "The quick brown fox jumps over";  // 30 characters
constexpr int kSide = 256;

struct Fixture {
  Fixture() {
    SetCurrentDirectory(LUMORA_APP_DIR);
    ResetImageDesc(1);
    ImageDesc& desc = m_oImageDesc;
    SceneDesc& s = desc.oSceneDesc;
    s.iWidth = s.iHeight = s.iRenderWidth = s.iRenderHeight = kSide;
    std::strcpy(s.szModelPath, ".\\textanim\\textw_still.scx");
    std::strcpy(desc.oTextMesh.text, kText);
    std::string error;
    engine::ReadScxFile(s.szModelPath, textTemplate, error);
    builder.Load();
  }
  engine::Model textTemplate;
  engine::TextModelBuilder builder;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_TextRebuild30(benchmark::State& state) {
  Fixture& f = Shared();
  ImageDesc& desc = m_oImageDesc;
  int flip = 0;
  for (auto _ : state) {
    // A different last character each time: never the cached model.
    desc.oTextMesh.text[29] = (flip++ & 1) ? 'r' : 's';
    engine::Model built;
    f.builder.Build(desc.oTextMesh, f.textTemplate, built);
    auto prepared = engine::PrepareModel(std::move(built), false);
    benchmark::DoNotOptimize(prepared);
  }
}
BENCHMARK(BM_TextRebuild30)->Unit(benchmark::kMillisecond);

// Scene assembly (a repeated render of an unchanged scene), composition into the canvas and the axes of one 256 x 256 render of a
// 30-character text; the plug-in's read-backs are stood in by fixed pixels.
void EngineRender256(benchmark::State& state, bool cached) {
  Fixture& f = Shared();
  ImageDesc& desc = m_oImageDesc;
  std::strcpy(desc.oTextMesh.text, kText);
  engine::Model built;
  f.builder.Build(desc.oTextMesh, f.textTemplate, built);
  auto model = engine::PrepareModel(std::move(built), false);
  engine::TextureCache textures;
  engine::SceneCache cache;
  engine::RenderPixels pixels;
  std::mt19937 random(1);
  pixels.color.resize(kSide * kSide * 4);
  pixels.mask.resize(kSide * kSide);
  pixels.background.assign(kSide * kSide * 4, 80);
  for (auto& b : pixels.color) b = static_cast<uint8_t>(random());
  for (auto& m : pixels.mask) m = (random() & 3) ? 0 : 0x10;
  pixels.haveBackground = true;
  desc.oSceneDesc.iGlowOn = 1;
  std::vector<uint8_t> canvas(kSide * kSide * 4), content;
  for (auto _ : state) {
    engine::SceneRequest request;
    request.desc = &desc;
    request.model = model.get();
    request.textures = &textures;
    request.cache = cached ? &cache : nullptr;
    engine::BuiltScene scene;
    engine::BuildScene(request, scene);
    engine::ComposeContent(desc, pixels, true, kSide, kSide, 1.0f, content);
    engine::PlaceInCanvas(content, kSide, kSide, 0, 0, kSide, kSide, canvas.data());
    engine::ComputeAxes(scene.view, scene.origin, desc.oSceneDesc.aiAxisPoints);
    benchmark::DoNotOptimize(canvas.data());
  }
}
// The render of an unchanged scene (the target: at most 3 ms), and a first render after a change.
void BM_EngineRender256(benchmark::State& state) { EngineRender256(state, true); }
void BM_EngineRender256Changed(benchmark::State& state) { EngineRender256(state, false); }
BENCHMARK(BM_EngineRender256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineRender256Changed)->Unit(benchmark::kMillisecond);

// One PT2Drag of a 30-character text at 256 x 256 through the exports and the plug-in, the
// object moving each time (the target: at most 15 ms).
void BM_Drag256(benchmark::State& state) {
  Shared();
  if (!Pictor2Initialize()) state.SkipWithError("the engine does not start");
  ImageDesc& desc = m_oImageDesc;
  std::strcpy(desc.oTextMesh.text, kText);
  desc.oTextMesh.textLength = static_cast<int32_t>(std::strlen(kText));
  std::strcpy(desc.oTextMesh.faceName, "Arial");
  int step = 0;
  for (auto _ : state) {
    desc.oAnmDesc.fPosition[0] = static_cast<float>(step++ % 20);
    if (PT2Drag(&desc, nullptr) != 32) state.SkipWithError("the drag failed");
  }
  ReleaseDirectXRender();
}
BENCHMARK(BM_Drag256)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
