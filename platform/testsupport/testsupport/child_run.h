// Runs a piece of work in a forked child process and reports how it ended, how long it took
// and how far its peak resident memory rose above the parent's at the fork: a crash or a
// runaway allocation in the work cannot take the caller down with it.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

namespace testsupport {

struct ChildRun {
  bool exited = false;  // ended by returning, not by a signal
  int exitCode = -1;
  double seconds = 0;
  long peakGrowthKb = 0;  // the child's peak resident set above the parent's at the fork
};

// The resident set of this process in kilobytes.
inline long ResidentKb() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::atol(line + 6);
  std::fclose(status);
  return kb;
}

// `work` runs in the child; its result is the child's exit code.
inline ChildRun RunInChild(const std::function<int()>& work) {
  ChildRun run;
  std::fflush(nullptr);
  long baseKb = ResidentKb();
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child < 0) return run;
  if (child == 0) {
    int code = work();
    std::fflush(nullptr);
    _exit(code);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.exited = WIFEXITED(status);
  run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
  run.peakGrowthKb = usage.ru_maxrss > baseKb ? usage.ru_maxrss - baseKb : 0;
  return run;
}

}  // namespace testsupport
