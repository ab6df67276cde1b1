// Drawing short UI strings with cached glyphs: one iteration draws 1,000 strings onto a
// 32-bit DIB section (target: under 20 ms per iteration on one core).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi.h"

namespace {

const char* const kLabels[] = {"Open",    "Save As...", "Material", "Light 1",   "Background",
                               "Export",  "Frames: 24", "Zoom 100%", "Bevel",    "Apply"};

struct Target {
  Target() {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 640;
    info.bmiHeader.biHeight = -480;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(dc, bitmap);
    font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
  }
  ~Target() {
    DeleteDC(dc);
    DeleteObject(bitmap);
    DeleteObject(font);
  }
  HDC dc;
  HBITMAP bitmap;
  HFONT font;
};

void BM_TextOutThousandLabels(benchmark::State& state) {
  Target target;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      const char* label = kLabels[i % 10];
      TextOut(target.dc, (i * 37) % 560, (i * 13) % 460, label, static_cast<int>(std::strlen(label)));
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TextOutThousandLabels)->Unit(benchmark::kMillisecond);

void BM_DrawTextThousandLabels(benchmark::State& state) {
  Target target;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      RECT rect{(i * 37) % 560, (i * 13) % 460, (i * 37) % 560 + 80, (i * 13) % 460 + 20};
      DrawText(target.dc, kLabels[i % 10], -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DrawTextThousandLabels)->Unit(benchmark::kMillisecond);

void BM_GlyphOutlineAlphabet(benchmark::State& state) {
  Target target;
  HFONT outlineFont = CreateFont(2048, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
  HGDIOBJ old = SelectObject(target.dc, outlineFont);
  MAT2 identity{};
  identity.eM11.value = 1;
  identity.eM22.value = 1;
  std::vector<unsigned char> buffer(1 << 16);
  for (auto _ : state) {
    for (UINT c = 'A'; c <= 'z'; ++c) {
      GLYPHMETRICS gm;
      DWORD size = GetGlyphOutline(target.dc, c, GGO_NATIVE, &gm, 0, nullptr, &identity);
      benchmark::DoNotOptimize(GetGlyphOutline(target.dc, c, GGO_NATIVE, &gm, size, buffer.data(), &identity));
    }
  }
  SelectObject(target.dc, old);
  DeleteObject(outlineFont);
}
BENCHMARK(BM_GlyphOutlineAlphabet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
