// Test programs that start other programs (a display server, a program under test) and wait
// for them with a bound, never a fixed sleep.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {


// A program started with an argument vector (never a shell line); DISPLAY, LUMORA_DISPLAY and
// ASAN_OPTIONS of the test are replaced by those in `env`. Killed when the object goes.
class ChildProgram {
 public:
  ChildProgram(std::vector<std::string> args, const std::vector<std::string>& env) {
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      if (entry.rfind("DISPLAY=", 0) && entry.rfind("LUMORA_DISPLAY=", 0) && entry.rfind("ASAN_OPTIONS=", 0))
        entries.push_back(entry);
    }
    entries.insert(entries.end(), env.begin(), env.end());
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : entries) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  }
  ~ChildProgram() { Stop(); }
  bool started() const { return pid_ > 0; }
  // The exit code, or -1 when it had to be killed after `seconds`.
  int Finish(int seconds) {
    int status = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::yield();
    }
    Stop();
    return -1;
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// Polls `done` until it holds or `seconds` have passed; its last answer.
template <typename Condition>
bool WaitFor(Condition done, int seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end)
    if (done()) return true;
  return done();
}

}  // namespace testsupport
