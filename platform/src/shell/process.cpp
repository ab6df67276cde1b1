#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

#include "platform/files.h"
#include "platform/kernel.h"
#include "platform/testing.h"

extern char** environ;

namespace {

// Ended processes keep their code here once collected; running ones are absent.
std::mutex g_lock;
std::map<pid_t, DWORD> g_ended;

// The code of an ended process, or STILL_ACTIVE.
DWORD Collect(pid_t pid) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto found = g_ended.find(pid);
  if (found != g_ended.end()) return found->second;
  int status = 0;
  pid_t got = waitpid(pid, &status, WNOHANG);
  if (got == 0) return STILL_ACTIVE;
  if (got < 0) return STILL_ACTIVE;  // not ours
  DWORD code = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 128u + WTERMSIG(status);
  g_ended[pid] = code;
  return code;
}

void Nap() {
  timespec pause{0, 1000000L};
  nanosleep(&pause, nullptr);
}

}  // namespace

extern "C" DWORD PlatformStartProcess(LPCSTR program, const LPCSTR* argv) {
  char host[4096];
  DWORD length = program ? GetFullPathName(program, sizeof host, host, nullptr) : 0;
  if (length == 0 || length >= sizeof host || !argv || !argv[0]) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  std::vector<char*> args;
  for (const LPCSTR* arg = argv; *arg; ++arg) args.push_back(const_cast<char*>(*arg));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // No console of its own to show: its output has nowhere to go.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int failed = posix_spawn(&pid, host, &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) {
    SetLastError(failed == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    return 0;
  }
  return static_cast<DWORD>(pid);
}

extern "C" DWORD PlatformWaitProcess(DWORD id, DWORD milliseconds) {
  if (id == 0) return STILL_ACTIVE;
  const pid_t pid = static_cast<pid_t>(id);
  const DWORD start = PlatformGetTickCount();
  for (;;) {
    DWORD code = Collect(pid);
    if (code != STILL_ACTIVE) return code;
    if (PlatformGetTickCount() - start >= milliseconds) return STILL_ACTIVE;
    Nap();
  }
}

extern "C" BOOL PlatformEndProcess(DWORD id) {
  if (id == 0 || Collect(static_cast<pid_t>(id)) != STILL_ACTIVE) return FALSE;
  kill(static_cast<pid_t>(id), SIGKILL);
  for (int i = 0; i < 5000 && Collect(static_cast<pid_t>(id)) == STILL_ACTIVE; ++i) Nap();
  return TRUE;
}
