// Runs every crafted input of reproducers.cpp in a process of its own and reports the time
// its reader took and the process's peak memory, also above an empty run. Each must finish
// within a second and 64 MB above the empty run (a picture the file may really hold aside).
//
//   hostile_inputs_bench                 all, as a benchmark table
//   hostile_inputs_bench --run <name>    one, in this process (what each child does)
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "reproducers.h"

extern char** environ;

namespace {

const hostile::Reproducer* Find(const char* name) {
  for (const auto& r : hostile::Reproducers())
    if (std::strcmp(r.name, name) == 0) return &r;
  return nullptr;
}

// In the child: runs one reproducer in a fresh temporary folder and prints the wall and CPU
// seconds of its reader.
int RunOne(const char* name) {
  const hostile::Reproducer* r = Find(name);
  if (!r) return 2;
  std::string folder = (std::filesystem::temp_directory_path() / "lumora-hostile-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 3;
  hostile::Watch watch;
  r->run(folder, watch);
  double wall = watch.WallSeconds(), cpu = watch.CpuSeconds();
  std::filesystem::remove_all(folder);
  std::printf("%.6f %.6f\n", wall, cpu);
  return 0;
}

struct ChildResult {
  bool ok = false;
  double seconds = 0;     // wall time of the reader
  double cpuSeconds = 0;  // its CPU time, less sensitive to a loaded machine
  double peakMb = 0;
};

ChildResult Spawn(const char* name) {
  ChildResult result;
  int out[2];
  if (pipe(out) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char self[] = "/proc/self/exe", run[] = "--run";
  char* argv[] = {self, run, const_cast<char*>(name), nullptr};
  pid_t child;
  int spawned = posix_spawn(&child, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  if (spawned != 0) return result;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return result;
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
              std::sscanf(text.c_str(), "%lf %lf", &result.seconds, &result.cpuSeconds) == 2;
  result.peakMb = usage.ru_maxrss / 1024.0;
  return result;
}

double g_emptyPeakMb = 0;

void Measure(benchmark::State& state, const hostile::Reproducer* r) {
  ChildResult result;
  for (auto _ : state) {
    result = Spawn(r->name);
    state.SetIterationTime(result.seconds);
  }
  if (!result.ok) {
    state.SkipWithError("the child crashed or failed");
    return;
  }
  if (std::strcmp(r->name, "empty") == 0) g_emptyPeakMb = result.peakMb;
  state.counters["cpu_ms"] = result.cpuSeconds * 1000;
  state.counters["peak_MB"] = result.peakMb;
  state.counters["above_empty_MB"] = result.peakMb - g_emptyPeakMb;
  state.SetLabel(r->input);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--run") == 0) return RunOne(argv[2]);
  for (const auto& r : hostile::Reproducers())
    benchmark::RegisterBenchmark(r.name, Measure, &r)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
