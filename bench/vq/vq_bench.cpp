// Triangles and pixels per second of the kit on one core, beside Mesa's software rasteriser
// (OSMesa, restricted to one thread) drawing the same scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "torus_scene.h"

#ifdef VQ_BENCH_OSMESA
#include <GL/gl.h>
#include <GL/osmesa.h>
#endif

namespace {

int CoveredPixels(const uint32_t* pixels, int count, uint32_t background) {
  int n = 0;
  for (int i = 0; i < count; ++i) n += pixels[i] != background;
  return n;
}

void BM_KitTorus(benchmark::State& state) {
  VQ_CONTEXT* ctx = vqInitRenderer(0, vqbench::kWidth, vqbench::kHeight, 32);
  if (!ctx) {
    state.SkipWithError("vqInitRenderer failed");
    return;
  }
  vqbench::KitScene scene(vqbench::MakeTorus());
  for (auto _ : state) {
    scene.Render();
    benchmark::DoNotOptimize(ctx->colorBuffer[0]);
  }
  const int pixels = CoveredPixels(ctx->colorBuffer, vqbench::kWidth * vqbench::kHeight, ctx->colorBuffer[0]);
  const double triangles = static_cast<double>(scene.mesh.indices.size() / 3);
  state.counters["triangles/s"] = benchmark::Counter(triangles, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["pixels/s"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["covered_pixels"] = pixels;
  vqCloseRenderer();
}
BENCHMARK(BM_KitTorus)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef VQ_BENCH_OSMESA
void GlLoadMatrix(const float* m) { glLoadMatrixf(m); }

void BM_OsMesaTorus(benchmark::State& state) {
  OSMesaContext gl = OSMesaCreateContextExt(OSMESA_BGRA, 24, 0, 0, nullptr);
  std::vector<uint32_t> buffer(vqbench::kWidth * vqbench::kHeight);
  if (!gl || !OSMesaMakeCurrent(gl, buffer.data(), GL_UNSIGNED_BYTE, vqbench::kWidth, vqbench::kHeight)) {
    state.SkipWithError("OSMesa context not available");
    return;
  }
  state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  const vqbench::TorusMesh mesh = vqbench::MakeTorus();
  GLuint texture;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, vqbench::kTextureSize, vqbench::kTextureSize, 0, GL_BGRA,
               GL_UNSIGNED_BYTE, mesh.texels.data());
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
  // The kit keeps triangles counter-clockwise on its y-down screen: clockwise for GL.
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glShadeModel(GL_SMOOTH);
  glViewport(0, 0, vqbench::kWidth, vqbench::kHeight);
  // The kit's camera as GL matrices (both row-vector forms load directly as column-major).
  VQ_CAMERA cam = vqbench::MakeCamera();
  float view[16], projection[16], mirror[16];
  BuildViewMatrix(cam.eye, cam.dir, cam.up, view);
  vqMirrorMatrix(mirror);
  vqMatMultiply(view, view, mirror);
  BuildProjectionMatrix(cam.nearZ, cam.farZ, cam.fov, cam.aspect, projection);
  projection[10] = (cam.farZ + cam.nearZ) / (cam.farZ - cam.nearZ);  // GL depth range -1..1
  projection[14] = -2 * cam.farZ * cam.nearZ / (cam.farZ - cam.nearZ);
  glMatrixMode(GL_PROJECTION);
  GlLoadMatrix(projection);
  glMatrixMode(GL_MODELVIEW);
  GlLoadMatrix(view);
  const VQ_LIGHT light = vqbench::MakeLight();
  const float position[4] = {light.direction[0], light.direction[1], light.direction[2], 0};
  const float white[4] = {1, 1, 1, 1}, ambient[4] = {0.2f, 0.2f, 0.2f, 1}, diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(VQ_VERTEX), &mesh.vertices[0].x);
  glNormalPointer(GL_FLOAT, sizeof(VQ_VERTEX), &mesh.vertices[0].nx);
  glTexCoordPointer(2, GL_FLOAT, sizeof(VQ_VERTEX), &mesh.vertices[0].u);
  glClearColor(0.1f, 0.1f, 0.15f, 1);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_INT, mesh.indices.data());
    glFinish();
  }
  const int pixels = CoveredPixels(buffer.data(), vqbench::kWidth * vqbench::kHeight, buffer[0]);
  const double triangles = static_cast<double>(mesh.indices.size() / 3);
  state.counters["triangles/s"] = benchmark::Counter(triangles, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["pixels/s"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["covered_pixels"] = pixels;
  glDeleteTextures(1, &texture);
  OSMesaDestroyContext(gl);
}
BENCHMARK(BM_OsMesaTorus)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

int main(int argc, char** argv) {
  // llvmpipe on one thread, for a one-core comparison.
  setenv("LP_NUM_THREADS", "1", 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
