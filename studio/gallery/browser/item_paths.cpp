#include "gallery/item_paths.h"

#include <strings.h>

#include <cstring>

namespace gallery {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Calls `part` for each path component until it answers false.
template <typename Part>
bool EveryPart(const char* path, Part part) {
  const char* start = path;
  for (const char* p = path;; ++p) {
    if (*p == '\0' || IsSeparator(*p)) {
      if (!part(std::string(start, p))) return false;
      if (*p == '\0') return true;
      start = p + 1;
    }
  }
}

}  // namespace

bool IsSafeRelativePath(const char* path) {
  if (!path || !*path || IsSeparator(path[0]) || std::strchr(path, ':')) return false;
  return EveryPart(path, [](const std::string& part) { return part != ".."; });
}

bool IsUserPath(const char* path) {
  if (!IsSafeRelativePath(path)) return false;
  return !EveryPart(path, [](const std::string& part) { return strcasecmp(part.c_str(), "usr") != 0; });
}

std::string UserFileTarget(const std::string& file) {
  size_t first = file.find('\\');
  if (first == std::string::npos) return {};
  return file.substr(0, first) + "\\usr" + file.substr(first);
}

std::string UserIconTarget(const std::string& icon) {
  size_t first = icon.find('\\');
  size_t second = first == std::string::npos ? first : icon.find('\\', first + 1);
  if (second == std::string::npos) return {};
  return icon.substr(0, second + 1) + "usr\\" + icon.substr(second + 1);
}

}  // namespace gallery
