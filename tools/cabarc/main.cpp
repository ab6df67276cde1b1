// cabarc.exe n <cabinet> <folder\pattern>   makes a compressed cabinet of the matching files,
//                                           each under its bare name
// cabarc.exe -o x <cabinet> <folder\>       extracts every member into the folder
// Paths are the studio's (backslashes, any case). The work is gcab's, started by argument
// vector. A cabinet whose member names carry a folder, a drive or ".." is refused before
// anything is extracted. Exit status 0 on success.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cabinet_names.h"
#include "platform/files.h"

extern char** environ;

namespace {

std::string HostPath(const std::string& path) {
  char host[4096];
  DWORD length = GetFullPathName(path.c_str(), sizeof host, host, nullptr);
  return length == 0 || length >= sizeof host ? std::string() : std::string(host);
}

// Runs gcab with `args`; its standard output goes to `output` when given. The exit status,
// or -1 when it did not run.
int RunGcab(const std::vector<std::string>& args, std::string* output) {
  std::vector<char*> argv{const_cast<char*>("gcab")};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  int pipeEnds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output) {
    if (pipe(pipeEnds) != 0) return -1;
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  }
  pid_t pid = 0;
  int failed = posix_spawnp(&pid, "gcab", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (output) {
    close(pipeEnds[1]);
    char chunk[4096];
    ssize_t got;
    while (!failed && (got = read(pipeEnds[0], chunk, sizeof chunk)) != 0) {
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) break;
      output->append(chunk, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
  }
  if (failed) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Make(const std::string& cabinet, const std::string& pattern) {
  size_t slash = pattern.find_last_of('\\');
  std::string folder = slash == std::string::npos ? std::string(".\\") : pattern.substr(0, slash + 1);
  std::vector<std::string> args{"-c", "-z", "-n", HostPath(cabinet)};
  WIN32_FIND_DATA found;
  HANDLE find = FindFirstFile(pattern.c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      std::string host = HostPath(folder + found.cFileName);
      if (!host.empty()) args.push_back(host);
    } while (FindNextFile(find, &found));
    FindClose(find);
  }
  if (args.size() == 4 || args[3].empty()) {
    std::fprintf(stderr, "cabarc: nothing to pack for %s\n", pattern.c_str());
    return 2;
  }
  return RunGcab(args, nullptr) == 0 ? 0 : 1;
}

int Extract(const std::string& cabinet, const std::string& folder) {
  std::string cab = HostPath(cabinet), into = HostPath(folder);
  if (cab.empty() || into.empty()) return 2;
  std::string listing;
  if (RunGcab({"-t", cab}, &listing) != 0) return 1;
  size_t start = 0;
  while (start < listing.size()) {
    size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    std::string name = listing.substr(start, end - start);
    start = end + 1;
    if (!cabarc::IsFlatMemberName(name)) {
      std::fprintf(stderr, "cabarc: refused member name \"%s\"\n", name.c_str());
      return 3;
    }
  }
  return RunGcab({"-x", "-C", into, cab}, nullptr) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "n") return Make(args[1], args[2]);
  if (args.size() == 4 && args[0] == "-o" && args[1] == "x") return Extract(args[2], args[3]);
  std::fprintf(stderr, "usage: cabarc n <cabinet> <pattern> | cabarc -o x <cabinet> <folder>\n");
  return 2;
}
