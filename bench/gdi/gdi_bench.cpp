// BitBlt SRCCOPY of an 800 x 600 32-bit bitmap against a plain memcpy of the same bytes, and
// StretchBlt from 256 x 256 to 800 x 800.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gdi.h"

namespace {

struct MemoryBitmap {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  MemoryBitmap(int w, int h) {
    dc = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, w, h, WHITENESS);
  }
  ~MemoryBitmap() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

void BM_BitBltSrcCopy800x600(benchmark::State& state) {
  MemoryBitmap src(800, 600), dst(800, 600);
  for (auto _ : state) BitBlt(dst.dc, 0, 0, 800, 600, src.dc, 0, 0, SRCCOPY);
  state.SetBytesProcessed(state.iterations() * 800 * 600 * 4);
}
BENCHMARK(BM_BitBltSrcCopy800x600);

void BM_MemcpySameBytes(benchmark::State& state) {
  std::vector<uint32_t> src(800 * 600, 0xFFFFFF), dst(800 * 600);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 800 * 600 * 4);
}
BENCHMARK(BM_MemcpySameBytes);

void BM_StretchBlt256To800(benchmark::State& state) {
  MemoryBitmap src(256, 256), dst(800, 800);
  SetStretchBltMode(dst.dc, static_cast<int>(state.range(0)));
  for (auto _ : state) StretchBlt(dst.dc, 0, 0, 800, 800, src.dc, 0, 0, 256, 256, SRCCOPY);
}
BENCHMARK(BM_StretchBlt256To800)->Arg(COLORONCOLOR)->Arg(HALFTONE);

}  // namespace

BENCHMARK_MAIN();
