#include "window_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <string>

namespace platform::windowing {
namespace {

struct Known {
  bool visible = false;
  RECT rect{0, 0, 0, 0};
  std::string title;
};

struct WindowLog {
  std::mutex mutex;
  std::string path;  // the file `fd` is open on
  int fd = -1;
  std::map<HWND, Known> windows;
};

WindowLog& Log() {
  static WindowLog* log = new WindowLog;  // lives to the end: windows may go during exit
  return *log;
}

// The log file now named by the environment, opened when the name changes; -1 when off.
int File(WindowLog& log) {
  const char* wanted = std::getenv("LUMORA_WINDOW_LOG");
  std::string path = wanted ? wanted : "";
  if (path != log.path) {
    if (log.fd >= 0) close(log.fd);
    log.fd = path.empty() ? -1 : open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    log.path = path;
  }
  return log.fd;
}

// Control characters would break the one-line-per-event form.
std::string Printable(const std::string& title) {
  std::string out = title;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

void Write(WindowLog& log, const char* event, HWND hwnd, const Known& window) {
  int fd = File(log);
  if (fd < 0) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const RECT& r = window.rect;
  char head[160];
  int n = std::snprintf(head, sizeof head, "%lld.%06ld %d %s %#lx %ld %ld %ld %ld ", static_cast<long long>(now.tv_sec),
                        now.tv_nsec / 1000, static_cast<int>(getpid()), event,
                        static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hwnd)), static_cast<long>(r.left),
                        static_cast<long>(r.top), static_cast<long>(r.right - r.left), static_cast<long>(r.bottom - r.top));
  std::string line(head, static_cast<size_t>(n > 0 ? n : 0));
  line += Printable(window.title);
  line += '\n';
  // One write to a file opened for appending: lines of several processes never interleave.
  for (size_t done = 0; done < line.size();) {
    ssize_t wrote = write(fd, line.data() + done, line.size() - done);
    if (wrote <= 0) break;
    done += static_cast<size_t>(wrote);
  }
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

void LogWindowState(const display::WindowState& state) {
  WindowLog& log = Log();
  std::lock_guard lock(log.mutex);
  auto found = log.windows.find(state.hwnd);
  if (found == log.windows.end() && !state.visible) return;  // never shown: nothing to tell
  Known& known = log.windows[state.hwnd];
  Known now{state.visible, state.rect, state.title};
  const char* event = nullptr;
  if (now.visible != known.visible) event = now.visible ? "shown" : "hidden";
  else if (now.visible && (!SameRect(now.rect, known.rect) || now.title != known.title)) event = "moved";
  known = now;
  if (event) Write(log, event, state.hwnd, known);
}

void LogWindowPainted(HWND hwnd) {
  WindowLog& log = Log();
  std::lock_guard lock(log.mutex);
  auto it = log.windows.find(hwnd);
  if (it != log.windows.end() && it->second.visible) Write(log, "painted", hwnd, it->second);
}

void LogWindowGone(HWND hwnd) {
  WindowLog& log = Log();
  std::lock_guard lock(log.mutex);
  auto it = log.windows.find(hwnd);
  if (it == log.windows.end()) return;
  Write(log, "destroyed", hwnd, it->second);
  log.windows.erase(it);
}

}  // namespace platform::windowing
