// Re-saves generated GIFs with Vexlimize and with gifsicle -O2 and reports, per case, the
// output sizes and the ratios of size and time (Vexlimize / gifsicle).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "testsupport/gif_samples.h"
#include "imagelib/vexl.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::vector<uint32_t> Palette(size_t n) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < n; ++i) out.push_back(static_cast<uint32_t>((i * 0x9E3779B1u) & 0xFFFFFF));
  return out;
}

// A moving band over a still background: typical of web banners. Animations loop, as the
// studio's own do, so that both optimisers' files carry the same application block.
std::string Banner(size_t colours, int frames, int w, int h) {
  std::vector<gifsamples::SampleFrame> list;
  for (int f = 0; f < frames; ++f) {
    std::vector<uint8_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        bool band = x >= f * 6 && x < f * 6 + 24;
        px[size_t(y) * w + x] = static_cast<uint8_t>(band ? (x + y) % colours : (x / 16 + y / 16) % colours);
      }
    list.push_back({0, 0, w, h, std::move(px), 8, 1});
  }
  return gifsamples::MakeGif(w, h, Palette(colours), list, frames > 1);
}

struct Case {
  const char* name;
  std::string gif;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"still_16", Banner(16, 1, 320, 200)},
      {"banner_32x10", Banner(32, 10, 320, 80)},
      {"banner_256x20", Banner(256, 20, 240, 120)},
  };
  return cases;
}

fs::path WorkFile(const char* name) { return fs::temp_directory_path() / (std::string("vexl-bench-") + name + ".gif"); }

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// gifsicle with an argument vector, no shell. Seconds taken, or -1 when it cannot run.
double RunGifsicle(const fs::path& in, const fs::path& out) {
  std::string input = in.string(), output = out.string();
  char* argv[] = {const_cast<char*>("gifsicle"), const_cast<char*>("-O2"), input.data(), const_cast<char*>("-o"),
                  output.data(), nullptr};
  auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, "gifsicle", nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Vexlimize(benchmark::State& state) {
  const Case& c = Cases()[static_cast<size_t>(state.range(0))];
  state.SetLabel(c.name);
  const fs::path in = WorkFile(c.name), ref = WorkFile("reference");
  WriteFile(in, c.gif);
  // gifsicle's best of five, so one slow start does not flatter the ratio.
  double gifsicleSeconds = -1;
  for (int run = 0; run < 5; ++run) {
    const double t = RunGifsicle(in, ref);
    if (t < 0) break;
    gifsicleSeconds = gifsicleSeconds < 0 ? t : std::min(gifsicleSeconds, t);
  }
  const double gifsicleBytes = gifsicleSeconds >= 0 ? double(fs::file_size(ref)) : 0;
  double seconds = 0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    WriteFile(in, c.gif);
    std::string path = in.string();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    if (Vexlimize(path.data(), 256) != 1) state.SkipWithError("Vexlimize failed");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
  }
  const double bytes = double(fs::file_size(in));
  state.counters["input_bytes"] = double(c.gif.size());
  state.counters["vexl_bytes"] = bytes;
  state.counters["gifsicle_bytes"] = gifsicleBytes;
  if (gifsicleSeconds > 0 && runs > 0) {
    state.counters["size_ratio"] = bytes / gifsicleBytes;
    state.counters["time_ratio"] = (seconds / runs) / gifsicleSeconds;
  }
  fs::remove(in);
  fs::remove(ref);
}
BENCHMARK(BM_Vexlimize)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
