// A Windows-style path below a folder as the platform's file layer finds it: each part matched
// against what exists without regard to case, so tests write where the studio reads.
#pragma once

#include <strings.h>

#include <filesystem>
#include <string>
#include <system_error>

inline std::filesystem::path AppPath(const std::filesystem::path& root, const std::string& relative) {
  std::filesystem::path path = root;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find_first_of("\\/", start);
    if (end == std::string::npos) end = relative.size();
    std::string part = relative.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    std::string name = part;
    std::error_code ignored;
    if (part != ".." && std::filesystem::is_directory(path, ignored))
      for (const auto& entry : std::filesystem::directory_iterator(path, ignored))
        if (!strcasecmp(entry.path().filename().c_str(), part.c_str())) name = entry.path().filename().string();
    path /= name;
  }
  return path;
}
