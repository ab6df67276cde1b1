// The studio's start as a user meets it: spawn of Q7LStudio (headless, tips off, its own
// copy of the program folder and its own settings) to the first paint of its main window,
// median of 10 starts (target 1 s). The paint is read from the platform's window log
// (LUMORA_WINDOW_LOG); a platform without that log is timed to the studio's work folder
// appearing, the step right after the main window was shown, and says so in its label.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kGiveUpSeconds = 60;

struct Sandbox {
  fs::path root, app, config, runtime, temp, log;
};

double Now(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

Sandbox MakeSandbox() {
  Sandbox s;
  s.root = fs::temp_directory_path() / ("lumora-start-bench-" + std::to_string(getpid()));
  fs::remove_all(s.root);
  s.app = s.root / "app";
  s.config = s.root / "config";
  s.runtime = s.root / "run";
  s.temp = s.root / "tmp";
  s.log = s.root / "windows.log";
  fs::create_directories(s.root);
  fs::copy(LUMORA_APP_DIR, s.app, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  for (const fs::path& p : {s.config, s.runtime, s.temp}) {
    fs::create_directories(p);
    fs::permissions(p, fs::perms::owner_all);
  }
  return s;
}

pid_t Spawn(const Sandbox& s) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    for (const char* name : {"LUMORA_DISPLAY=", "LUMORA_WINDOW_LOG=", "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR=", "TMPDIR="})
      if (entry.rfind(name, 0) == 0) entry.clear();
    if (!entry.empty()) env.push_back(entry);
  }
  env.push_back("LUMORA_DISPLAY=headless");
  env.push_back("LUMORA_WINDOW_LOG=" + s.log.string());
  env.push_back("XDG_CONFIG_HOME=" + s.config.string());
  env.push_back("XDG_RUNTIME_DIR=" + s.runtime.string());
  env.push_back("TMPDIR=" + s.temp.string());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = (s.app / "Q7LStudio").string();
  char* argv[] = {program.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, s.app.c_str());
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The monotonic time of the first "painted" line of process `pid`, if there is one.
std::optional<double> PaintedAt(const fs::path& log, pid_t pid) {
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    double when = 0;
    long who = 0;
    std::string event;
    if (fields >> when >> who >> event && who == pid && event == "painted") return when;
  }
  return std::nullopt;
}

// The real time the studio's work folder appeared in the sandbox's temporary folder.
std::optional<double> WorkFolderAt(const fs::path& temp) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(temp, error)) {
    struct stat info;
    if (entry.is_directory() && stat(entry.path().c_str(), &info) == 0)
      return double(info.st_ctim.tv_sec) + double(info.st_ctim.tv_nsec) * 1e-9;
  }
  return std::nullopt;
}

struct Start {
  double seconds = -1;
  bool painted = false;
};

// One start, timed; the process is ended once it got there (or gave up).
Start TimeOneStart(const Sandbox& s) {
  fs::remove(s.log);
  for (const auto& entry : fs::directory_iterator(s.temp)) fs::remove_all(entry.path());
  const double spawnedMono = Now(CLOCK_MONOTONIC), spawnedReal = Now(CLOCK_REALTIME);
  const pid_t pid = Spawn(s);
  Start result;
  if (pid < 0) return result;
  while (Now(CLOCK_MONOTONIC) - spawnedMono < kGiveUpSeconds) {
    if (auto at = PaintedAt(s.log, pid)) {
      result = {*at - spawnedMono, true};
      break;
    }
    // Without a window log the work folder is the last sign; a little grace lets a log
    // line that comes with it be seen first.
    if (!fs::exists(s.log)) {
      if (auto at = WorkFolderAt(s.temp)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (!fs::exists(s.log)) result = {*at - spawnedReal, false};
        if (result.seconds >= 0) break;
      }
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return result;  // ended by itself: no start
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  return result;
}

// The first start writes the product's default settings; tips are then switched off.
bool TurnTipsOff(const Sandbox& s) {
  const fs::path reg = s.config / "lumora" / "registry" / "HKEY_LOCAL_MACHINE.reg";
  std::ifstream in(reg);
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  const std::string on = "\"SHOWTIPS\"=sz:\"1\"";
  const size_t at = all.find(on);
  if (at == std::string::npos) return all.find("\"SHOWTIPS\"=sz:\"0\"") != std::string::npos;
  all.replace(at, on.size(), "\"SHOWTIPS\"=sz:\"0\"");
  std::ofstream(reg, std::ios::trunc) << all;
  return true;
}

void BM_SpawnToFirstPaint(benchmark::State& state) {
  const Sandbox s = MakeSandbox();
  if (TimeOneStart(s).seconds < 0 || !TurnTipsOff(s)) {
    state.SkipWithError("the studio did not start");
    fs::remove_all(s.root);
    return;
  }
  std::vector<double> seconds;
  bool painted = true;
  for (auto _ : state) {
    for (int run = 0; run < 10; ++run) {
      const Start start = TimeOneStart(s);
      if (start.seconds < 0) {
        state.SkipWithError("a start did not reach its main window");
        break;
      }
      seconds.push_back(start.seconds);
      painted = painted && start.painted;
    }
  }
  fs::remove_all(s.root);
  if (seconds.empty()) return;
  std::sort(seconds.begin(), seconds.end());
  state.counters["median_s"] = (seconds[(seconds.size() - 1) / 2] + seconds[seconds.size() / 2]) / 2;
  state.counters["min_s"] = seconds.front();
  state.counters["max_s"] = seconds.back();
  state.SetLabel(painted ? "to first paint (window log)" : "to the work folder (no window log)");
}
BENCHMARK(BM_SpawnToFirstPaint)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
