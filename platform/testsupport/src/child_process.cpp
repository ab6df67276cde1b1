#include "testsupport/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

extern char** environ;

namespace testsupport {

namespace {

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

std::vector<std::string> Environment(const ChildOptions& options) {
  std::vector<std::string> names = options.unset;
  for (const std::string& entry : options.env) names.push_back(NameOf(entry));
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    if (std::find(names.begin(), names.end(), NameOf(entry)) == names.end()) out.push_back(entry);
  }
  out.insert(out.end(), options.env.begin(), options.env.end());
  return out;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

constexpr std::chrono::milliseconds kStopBound{10000};

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args, const ChildOptions& options) {
  if (args.empty()) return;
  std::vector<std::string> argStore = args, envStore = Environment(options);
  std::vector<char*> argv = Pointers(argStore), envp = Pointers(envStore);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!options.out.empty())
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!options.err.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() { Kill(); }

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), ended_(other.ended_), status_(other.status_) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    Kill();
    pid_ = std::exchange(other.pid_, -1);
    ended_ = other.ended_;
    status_ = other.status_;
  }
  return *this;
}

bool ChildProcess::Ended() {
  if (pid_ <= 0 || ended_) return true;
  pid_t r;
  while ((r = waitpid(pid_, &status_, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (r < 0) status_ = SIGKILL;  // reaped elsewhere: its code is unknown, so not a success
  ended_ = r == pid_ || r < 0;
  return ended_;
}

int ChildProcess::Wait(std::chrono::milliseconds bound, std::string_view what) {
  if (pid_ <= 0) return -1;
  if (!WaitUntil([&] { return Ended(); }, bound, what)) {
    Kill();
    return -1;
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void ChildProcess::Stop() {
  if (pid_ <= 0 || Ended()) return;
  kill(pid_, SIGTERM);
  if (!PollUntil([&] { return Ended(); }, kStopBound)) Kill();
}

void ChildProcess::Kill() {
  if (pid_ <= 0 || Ended()) return;
  kill(pid_, SIGKILL);
  while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
  }
  ended_ = true;
}

int RunProgram(const std::vector<std::string>& args, const ChildOptions& options, std::chrono::milliseconds bound) {
  ChildProcess child(args, options);
  if (!child.started()) return -1;
  return child.Wait(bound, args.empty() ? "a program" : args[0]);
}

}  // namespace testsupport
