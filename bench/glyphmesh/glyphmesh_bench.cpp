// Text mesh generation: a typical title and the longest line the record holds, in a bold
// face with the rounded profile at its finest common smoothness.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "glyphmesh/glyphmesh.h"
#include "records/text_mesh_request.h"

namespace {

std::unique_ptr<TextMeshRequest> Request(const char* text) {
  auto request = std::make_unique<TextMeshRequest>();
  request->kind = TEXTMESH_KIND_MESH;
  request->charset = 1;
  std::snprintf(request->text, sizeof request->text, "%s", text);
  std::snprintf(request->faceName, sizeof request->faceName, "Liberation Sans");
  request->size = 5;
  request->styleFlags = TEXT_STYLE_BOLD;
  request->smoothness = 4;
  request->depth = 0.7f;
  request->profileStyle = 5;
  request->bevelWidth = 0.05f;
  return request;
}

void Generate(benchmark::State& state, const char* text) {
  auto request = Request(text);
  for (auto _ : state) benchmark::DoNotOptimize(GlyphmeshGenerate(request.get()));
  long triangles = 0;
  for (int c = 0; c < request->charCount; ++c) triangles += request->shadedSlots[2 * c].faces.length;
  const double characters = request->charCount;
  // Seconds per character, the inverse of the rate.
  state.counters["characters/s"] =
      benchmark::Counter(characters * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["time/char"] = benchmark::Counter(characters * double(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["triangles/char"] = characters > 0 ? triangles / characters : 0;
}

BENCHMARK_CAPTURE(Generate, title, "Lumora Studio 3D")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Generate, thirty_characters, "Lumora Studio 3D text meshes!!")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
