#include "testsupport/xvfb_server.h"

#include "testsupport/program_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

namespace testsupport {

namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr const char* kImport = "/usr/bin/import";

// Reads what Xvfb writes to the -displayfd pipe: the display number and a newline, written
// once it accepts connections. Empty when it ends or falls silent first.
std::string AnnouncedDisplay(int fd, ChildProcess& server) {
  std::string text;
  bool closed = false;
  auto announced = [&] {
    char buffer[32];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
      if (n < 0) {
        if (errno == EINTR) continue;
        break;  // EAGAIN: nothing more yet
      }
      text.append(buffer, static_cast<size_t>(n));
    }
    closed = closed || server.Ended();
    return text.find('\n') != std::string::npos || closed;
  };
  if (!WaitUntil(announced, kWaitBound, "Xvfb to announce its display")) return "";
  size_t end = text.find('\n');
  if (end == std::string::npos || end == 0) return "";
  return ":" + text.substr(0, end);
}

}  // namespace

XvfbServer::XvfbServer(const std::string& screen) {
  if (access(kXvfb, X_OK) != 0) {
    ADD_FAILURE() << kXvfb << " is missing: scripts/setup installs it (package xvfb)";
    return;
  }
  int pipe[2];
  if (pipe2(pipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe for Xvfb's display";
    return;
  }
  // Only an inheritable copy of the write end reaches Xvfb.
  int writeEnd = fcntl(pipe[1], F_DUPFD, 3);
  fcntl(pipe[0], F_SETFL, O_NONBLOCK);
  server_ = ChildProcess({kXvfb, "-displayfd", std::to_string(writeEnd), "-screen", "0", screen, "-nolisten", "tcp",
                          "-br", "-noreset"});
  close(writeEnd);
  close(pipe[1]);
  if (!server_.started()) ADD_FAILURE() << "Xvfb did not start";
  else display_ = AnnouncedDisplay(pipe[0], server_);
  close(pipe[0]);
  if (server_.started() && display_.empty()) ADD_FAILURE() << "Xvfb announced no display";
}

XvfbServer::~XvfbServer() { server_.Stop(); }

std::vector<std::string> XvfbServer::Environment(const std::string& runtimeDir) const {
  return {"DISPLAY=" + display_,
          "LUMORA_DISPLAY=sdl",
          "XDG_RUNTIME_DIR=" + runtimeDir,
          "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0",
          // Xvfb has no GPU: SDL would put window surfaces on OpenGL, that is on Mesa's software
          // renderer, whose start alone takes many seconds on a loaded machine.
          "SDL_FRAMEBUFFER_ACCELERATION=0",
          std::string("LSAN_OPTIONS=print_suppressions=0:suppressions=") + LUMORA_DISPLAY_LEAKS};
}

bool XvfbServer::ShowsWindowOf(pid_t pid) const {
  ChildOptions quiet({"DISPLAY=" + display_});
  quiet.out = quiet.err = "/dev/null";
  return RunProgram({kXdotool, "search", "--onlyvisible", "--pid", std::to_string(pid)}, quiet) == 0;
}

std::string XvfbServer::Xdotool(const std::vector<std::string>& args, int* code) const {
  std::vector<std::string> command{kXdotool};
  command.insert(command.end(), args.begin(), args.end());
  ChildOptions options({"DISPLAY=" + display_});
  options.err = "/dev/null";
  return ProgramOutput(command, options, code);
}

bool XvfbServer::Capture(const std::string& path) const {
  return RunProgram({kImport, "-display", display_, "-window", "root", "-depth", "8", path},
                    {{"DISPLAY=" + display_}}) == 0;
}

}  // namespace testsupport
