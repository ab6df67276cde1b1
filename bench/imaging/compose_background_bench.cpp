// ComposeBackground builds the canvas through the imaging adapter (zero-filled buffers,
// content image, canvas image, final copy); the baseline does the same placement with
// MagickCore calls directly: one resize or scale and the composites onto a canvas.
#include <benchmark/benchmark.h>
#include <magick/MagickCore.h>

#include <vector>

#include "imaging/image.h"
#include "scene/image_routines.h"
#include "scene/scene_globals.h"

namespace {

constexpr int kW = 800, kH = 600;
constexpr int kPictureW = 320, kPictureH = 240;

std::vector<uint8_t> Gradient(int w, int h) {
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>(x + y);
      p[3] = 255;
    }
  }
  return pixels;
}

const std::vector<uint8_t>& PicturePixels() {
  static const std::vector<uint8_t> pixels = Gradient(kPictureW, kPictureH);
  return pixels;
}

void Ours(benchmark::State& state, int placement) {
  imaging::Initialize();
  m_oImageDesc.oSceneDesc.iBgTiles = 0x20002;
  m_oImageDesc.oSceneDesc.iBgPlacement = placement;
  for (auto _ : state) {
    imaging::Image* picture = imaging::CreateImage(kPictureW, kPictureH, "BGRA", PicturePixels().data());
    imaging::Image* result = ComposeBackground(picture, kW, kH, kW, kH, placement);
    benchmark::DoNotOptimize(result);
    FreeImage(result);
  }
}

// The same placement with MagickCore directly.
void Plain(benchmark::State& state, int placement) {
  imaging::Initialize();
  ExceptionInfo* exception = AcquireExceptionInfo();
  const std::vector<uint8_t> canvasPixels(static_cast<size_t>(kW) * kH * 4);
  for (auto _ : state) {
    Image* picture = ConstituteImage(kPictureW, kPictureH, "BGRA", CharPixel, PicturePixels().data(), exception);
    Image* canvas = ConstituteImage(kW, kH, "BGRA", CharPixel, canvasPixels.data(), exception);
    if (placement == BG_STRETCH) {
      Image* zoomed = ResizeImage(picture, kW, kH, picture->filter, picture->blur, exception);
      CompositeImage(canvas, CopyCompositeOp, zoomed, 0, 0);
      DestroyImage(zoomed);
    } else if (placement == BG_TILE) {
      Image* tile = ScaleImage(picture, kW / 2, kH / 2, exception);
      for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) CompositeImage(canvas, CopyCompositeOp, tile, j * kW / 2, i * kH / 2);
      }
      DestroyImage(tile);
    } else {
      CompositeImage(canvas, CopyCompositeOp, picture, (kW - kPictureW) / 2, (kH - kPictureH) / 2);
    }
    benchmark::DoNotOptimize(canvas);
    DestroyImage(canvas);
    DestroyImage(picture);
  }
  DestroyExceptionInfo(exception);
}

}  // namespace

BENCHMARK_CAPTURE(Ours, stretch, BG_STRETCH)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plain, stretch, BG_STRETCH)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, tile, BG_TILE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plain, tile, BG_TILE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, centre, BG_CENTER)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plain, centre, BG_CENTER)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
