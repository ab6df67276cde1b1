#include "opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <thread>

extern char** environ;

namespace platform::shell {

namespace {

bool IsProgram(const std::string& path) { return !path.empty() && access(path.c_str(), X_OK) == 0; }

std::string FindOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!folders.empty()) {
    size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    if (folder.empty()) continue;
    std::string candidate = folder + "/" + name;
    if (IsProgram(candidate)) return candidate;
  }
  return "";
}

}  // namespace

std::string OpenerProgram() {
  if (const char* opener = std::getenv("LUMORA_OPENER"); opener && *opener)
    return IsProgram(opener) ? opener : "";
  return FindOnPath("xdg-open");
}

bool StartOpener(const std::string& program, const std::string& target) {
  const char* argv[] = {program.c_str(), target.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return false;
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace platform::shell
