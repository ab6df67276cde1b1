#include "testsupport/window_log.h"

#include <fstream>
#include <sstream>

namespace testsupport {

std::vector<WindowEvent> WindowLog::Events() const {
  std::vector<WindowEvent> events;
  std::ifstream in(path_);
  for (std::string text; std::getline(in, text);) {
    std::istringstream fields(text);
    WindowEvent e;
    if (!(fields >> e.time >> e.pid >> e.event >> e.window >> e.x >> e.y >> e.width >> e.height)) continue;
    fields.get();
    std::getline(fields, e.title);
    events.push_back(std::move(e));
  }
  return events;
}

WindowEvent WindowLog::WaitFor(const std::function<bool(const WindowEvent&)>& match, size_t from,
                               const std::string& what, std::chrono::milliseconds bound) const {
  WindowEvent found;
  WaitUntil(
      [&] {
        std::vector<WindowEvent> events = Events();
        for (size_t i = from; i < events.size(); ++i)
          if (match(events[i])) {
            found = events[i];
            return true;
          }
        return false;
      },
      bound, "the window log to show " + what);
  return found;
}

WindowEvent WindowLog::Current(const std::string& title) const {
  std::vector<WindowEvent> events = Events();
  for (auto it = events.rbegin(); it != events.rend(); ++it)
    if (it->title == title) return it->event == "hidden" || it->event == "destroyed" ? WindowEvent{} : *it;
  return {};
}

std::function<bool(const WindowEvent&)> EventOf(const std::string& event, const std::string& title) {
  return [event, title](const WindowEvent& e) { return e.event == event && e.title == title; };
}

}  // namespace testsupport
