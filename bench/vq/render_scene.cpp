// Renders the benchmark scene once with the kit and writes it as a binary PPM.
#include <cstdio>

#include "torus_scene.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s output.ppm\n", argv[0]);
    return 2;
  }
  VQ_CONTEXT* ctx = vqInitRenderer(0, vqbench::kWidth, vqbench::kHeight, 32);
  if (!ctx) return 1;
  {
    vqbench::KitScene scene(vqbench::MakeTorus());
    scene.Render();
  }
  FILE* f = std::fopen(argv[1], "wb");
  if (!f) {
    vqCloseRenderer();
    return 1;
  }
  std::fprintf(f, "P6\n%d %d\n255\n", ctx->width, ctx->height);
  for (int i = 0; i < ctx->width * ctx->height; ++i) {
    const uint32_t p = ctx->colorBuffer[i];
    const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                  static_cast<unsigned char>(p)};
    std::fwrite(rgb, 1, 3, f);
  }
  std::fclose(f);
  vqCloseRenderer();
  return 0;
}
