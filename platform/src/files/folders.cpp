// The current folder, the temporary folder and names built from folders.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/kernel_object.h"
#include "files/path_resolver.h"
#include "platform/files.h"

using namespace platform;

namespace {

std::string CurrentFolder() {
  char cwd[PATH_MAX];
  return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string("/");
}

std::string ProgramFolder() {
  char exe[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  exe[n] = 0;
  return ParentOf(exe);
}

// Absolute, with "." and ".." folded away lexically (as GetFullPathName does, without looking
// at the disk beyond the case-insensitive match).
std::string FullPath(const char* fileName) {
  std::string resolved = ResolvePath(fileName);
  bool trailingSlash = !resolved.empty() && resolved.back() == '/';
  if (resolved.empty() || resolved.front() != '/') resolved = CurrentFolder() + "/" + resolved;
  std::vector<std::string> parts;
  size_t start = 1;
  while (start <= resolved.size()) {
    size_t end = resolved.find('/', start);
    if (end == std::string::npos) end = resolved.size();
    std::string part = resolved.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string full;
  for (const std::string& part : parts) full += "/" + part;
  if (full.empty() || trailingSlash) full += "/";
  return full;
}

DWORD CopyWithFilePart(const std::string& path, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
  DWORD result = CopyStringOut(path, buffer, bufferLength);
  if (filePart && result < bufferLength && buffer) {
    size_t slash = path.rfind('/');
    *filePart = (slash + 1 < path.size()) ? buffer + slash + 1 : nullptr;
  }
  return result;
}

bool Exists(const std::string& hostPath) {
  struct stat info;
  return stat(hostPath.c_str(), &info) == 0;
}

std::vector<std::string> SplitList(const std::string& list, char separator) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(separator, start);
    if (end == std::string::npos) end = list.size();
    if (end > start) items.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

std::vector<std::string> SearchFolders(LPCSTR path) {
  if (path) return SplitList(path, ';');
  std::vector<std::string> folders{ProgramFolder(), CurrentFolder()};
  if (const char* hostPath = std::getenv("PATH")) {
    for (const std::string& folder : SplitList(hostPath, ':')) folders.push_back(folder);
  }
  return folders;
}

}  // namespace

extern "C" DWORD GetCurrentDirectory(DWORD bufferLength, LPSTR buffer) {
  return CopyStringOut(CurrentFolder(), buffer, bufferLength);
}

extern "C" BOOL SetCurrentDirectory(LPCSTR pathName) {
  if (!pathName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string hostPath = ResolvePath(pathName);
  if (chdir(hostPath.c_str()) == 0) return TRUE;
  SetLastError(errno == ENOENT ? MissingPathError(hostPath) : errno == ENOTDIR ? ERROR_DIRECTORY : ErrorFromErrno(errno));
  return FALSE;
}

extern "C" DWORD GetTempPath(DWORD bufferLength, LPSTR buffer) {
  const char* folder = std::getenv("TMPDIR");
  std::string path = (folder && *folder) ? folder : "/tmp";
  if (path.back() != '/') path += '/';
  return CopyStringOut(path, buffer, bufferLength);
}

extern "C" UINT GetTempFileName(LPCSTR pathName, LPCSTR prefixString, UINT unique, LPSTR tempFileName) {
  if (!pathName || !tempFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string folder = ResolvePath(pathName);
  struct stat info;
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return 0;
  }
  if (folder.back() != '/') folder += '/';
  std::string prefix = prefixString ? std::string(prefixString).substr(0, 3) : "";
  auto nameFor = [&](UINT number) {
    char name[16];
    std::snprintf(name, sizeof name, "%X.tmp", number & 0xFFFF);
    return folder + prefix + name;
  };
  auto copyOut = [&](const std::string& path) {
    if (path.size() >= MAX_PATH) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      return false;
    }
    std::memcpy(tempFileName, path.c_str(), path.size() + 1);
    return true;
  };
  if (unique != 0) return copyOut(nameFor(unique)) ? (unique & 0xFFFF) : 0;
  UINT start = static_cast<UINT>(getpid() ^ time(nullptr) ^ reinterpret_cast<uintptr_t>(&start)) & 0xFFFF;
  for (UINT attempt = 0; attempt < 0xFFFF; ++attempt) {
    UINT number = (start + attempt) % 0xFFFF + 1;
    std::string path = nameFor(number);
    if (path.size() >= MAX_PATH) return copyOut(path);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      return copyOut(path) ? number : 0;
    }
    if (errno != EEXIST) {
      SetLastError(ErrorFromErrno(errno));
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

extern "C" DWORD SearchPath(LPCSTR path, LPCSTR fileName, LPCSTR extension, DWORD bufferLength, LPSTR buffer,
                            LPSTR* filePart) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string name = WithForwardSlashes(fileName);
  size_t lastSeparator = name.rfind('/');
  std::string last = lastSeparator == std::string::npos ? name : name.substr(lastSeparator + 1);
  if (extension && last.find('.') == std::string::npos) name += extension;
  // A name with a folder part is looked up only where it says.
  std::vector<std::string> folders = lastSeparator == std::string::npos ? SearchFolders(path) : std::vector<std::string>{""};
  for (const std::string& folder : folders) {
    std::string candidate = folder.empty() ? name : folder + "/" + name;
    std::string full = FullPath(candidate.c_str());
    if (Exists(full)) return CopyWithFilePart(full, bufferLength, buffer, filePart);
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return 0;
}

extern "C" DWORD GetFullPathName(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  return CopyWithFilePart(FullPath(fileName), bufferLength, buffer, filePart);
}
