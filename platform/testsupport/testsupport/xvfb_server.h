// An X server of its own for a test that shows windows on a real display: Xvfb picks a free
// display itself (-displayfd), so parallel tests never share one, and it is stopped by its
// process id when the object goes.
#pragma once

#include <string>
#include <vector>

#include "testsupport/child_process.h"

namespace testsupport {

class XvfbServer {
 public:
  // Starts the server; when it cannot (not installed, no display announced in time) the test
  // fails and running() is false.
  explicit XvfbServer(const std::string& screen = "1024x768x24");
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool running() { return server_.started() && !display_.empty() && !server_.Ended(); }
  const std::string& display() const { return display_; }

  // The environment of a program that shows its windows here through the SDL display, with
  // its window sockets in `runtimeDir`. Leak checking stays on; only the memory SDL, X and
  // D-Bus keep until exit is suppressed.
  std::vector<std::string> Environment(const std::string& runtimeDir) const;

  // Whether a window of the process is mapped and viewable (xdotool, by _NET_WM_PID).
  bool ShowsWindowOf(pid_t pid) const;
  // Runs xdotool on this display with the arguments; what it printed.
  std::string Xdotool(const std::vector<std::string>& args, int* code = nullptr) const;
  // Writes the whole screen to an image file (ImageMagick import; the suffix picks the format).
  bool Capture(const std::string& path) const;

 private:
  ChildProcess server_;
  std::string display_;
};

}  // namespace testsupport
