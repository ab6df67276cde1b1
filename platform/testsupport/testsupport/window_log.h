// Reads the window log a program writes with LUMORA_WINDOW_LOG set: one line per top-level
// window event. Tests wait on it instead of guessing when a window is up.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "testsupport/wait_until.h"

namespace testsupport {

struct WindowEvent {
  double time = 0;  // monotonic seconds
  int pid = 0;
  std::string event;  // shown, moved, painted, hidden, destroyed
  std::string window;
  int x = 0, y = 0, width = 0, height = 0;
  std::string title;
};

class WindowLog {
 public:
  explicit WindowLog(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  // Every event written so far.
  std::vector<WindowEvent> Events() const;
  // Waits until an event at index `from` or later matches; the first match, or an event with
  // an empty name when the bound passed (the test then fails naming `what`).
  WindowEvent WaitFor(const std::function<bool(const WindowEvent&)>& match, size_t from, const std::string& what,
                      std::chrono::milliseconds bound = kWaitBound) const;
  // The newest event of the window titled `title` (shown, moved or painted): where it is now.
  // Empty event name when it is not shown.
  WindowEvent Current(const std::string& title) const;
  size_t size() const { return Events().size(); }

 private:
  std::string path_;
};

// Match helpers.
std::function<bool(const WindowEvent&)> EventOf(const std::string& event, const std::string& title);

}  // namespace testsupport
