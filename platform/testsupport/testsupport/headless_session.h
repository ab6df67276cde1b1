// Test programs that make windows: no real display, and window sockets in a private folder
// of this process (removed at exit), so parallel test programs never see each other's windows.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

inline bool UseHeadlessSession() {
  setenv("LUMORA_DISPLAY", "headless", 1);
  static std::string runtime = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-session-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
  }();
  if (!runtime.empty()) {
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(runtime, ignored);
    });
  }
  return true;
}

}  // namespace testsupport
