#include "files/path_resolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "files/ascii_case.h"
#include "platform/codepage.h"
#include "platform/kernel.h"

namespace platform {
namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The entry of `folder` whose name equals `name` ignoring case; "" when there is none. Among
// several candidates the one first in upper-case (then byte) order wins, so the choice does not
// depend on directory order.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  std::string best;
  while (const dirent* entry = readdir(dir)) {
    if (!EqualsIgnoreCase(entry->d_name, name)) continue;
    if (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0) best = entry->d_name;
  }
  closedir(dir);
  return best;
}

std::string Join(const std::string& prefix, const std::string& name) {
  if (prefix.empty()) return name;
  if (prefix.back() == '/') return prefix + name;
  return prefix + "/" + name;
}

}  // namespace

std::string WithForwardSlashes(const char* windowsPath) {
  std::string path(windowsPath ? windowsPath : "");
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsDBCSLeadByte(static_cast<BYTE>(path[i])) && i + 1 < path.size()) ++i;
    else if (path[i] == '\\') path[i] = '/';
  }
  return path;
}

std::string ResolvePath(const char* windowsPath) {
  if (!windowsPath) return {};
  std::string path = WithForwardSlashes(windowsPath);
  if (path.empty()) return path;
  const bool absolute = path.front() == '/';
  const bool trailingSlash = path.size() > 1 && path.back() == '/';
  std::string resolved = absolute ? "/" : "";
  bool missing = false;
  for (const std::string& part : SplitComponents(path)) {
    std::string candidate = Join(resolved, part);
    if (!missing && part != "." && part != ".." && !Exists(candidate)) {
      std::string found = FindIgnoringCase(resolved, part);
      if (found.empty()) missing = true;
      else candidate = Join(resolved, found);
    }
    resolved = std::move(candidate);
  }
  if (trailingSlash && !resolved.empty() && resolved.back() != '/') resolved += '/';
  return resolved;
}

std::string ParentOf(const std::string& hostPath) {
  std::string path = hostPath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string LastComponent(const std::string& hostPath) {
  std::string path = hostPath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

DWORD MissingPathError(const std::string& hostPath) {
  struct stat info;
  std::string parent = ParentOf(hostPath);
  if (stat(parent.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return ERROR_PATH_NOT_FOUND;
  return ERROR_FILE_NOT_FOUND;
}

DWORD CopyStringOut(const std::string& text, LPSTR buffer, DWORD bufferLength) {
  if (!buffer || text.size() + 1 > bufferLength) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

}  // namespace platform
