// Programs started by tests: an argument vector (never a shell string), the test's environment
// with some variables replaced, output to files if asked; awaited with a bound and never left
// running behind the test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "testsupport/wait_until.h"

namespace testsupport {

struct ChildOptions {
  ChildOptions() = default;
  ChildOptions(std::vector<std::string> replaced) : env(std::move(replaced)) {}

  std::vector<std::string> env;    // "NAME=value": replaces NAME of the inherited environment
  std::vector<std::string> unset;  // names left out of the inherited environment
  std::string out, err;            // files for standard output and error; empty: inherited
};

class ChildProcess {
 public:
  ChildProcess() = default;
  // Starts args[0] (a path) with the arguments; started() tells whether it ran.
  explicit ChildProcess(const std::vector<std::string>& args, const ChildOptions& options = {});
  // A process still running is killed and reaped.
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Whether it has ended (without waiting).
  bool Ended();
  // Waits until it ends and answers its exit code; -1 when a signal ended it. Past the bound it
  // is killed, the test fails naming `what`, and the answer is -1.
  int Wait(std::chrono::milliseconds bound = kWaitBound, std::string_view what = "a child process to end");
  // Asks it to end (SIGTERM), kills it if it does not within a bound, and reaps it.
  void Stop();

 private:
  void Kill();
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

// Runs a program to its end: its exit code, -1 when a signal or the bound ended it.
int RunProgram(const std::vector<std::string>& args, const ChildOptions& options = {},
               std::chrono::milliseconds bound = kWaitBound);

}  // namespace testsupport
