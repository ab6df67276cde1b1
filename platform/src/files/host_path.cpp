// Windows-style paths handed to host libraries and to stdio.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "core/kernel_object.h"
#include "files/path_resolver.h"
#include "platform/files.h"

namespace platform {

std::string HostPath(const char* windowsPath) { return ResolvePath(windowsPath); }

}  // namespace platform

extern "C" DWORD GetHostPath(LPCSTR windowsPath, LPSTR buffer, DWORD bufferLength) {
  if (!windowsPath) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return platform::CopyStringOut(platform::ResolvePath(windowsPath), buffer, bufferLength);
}

extern "C" FILE* FOpenPath(LPCSTR windowsPath, LPCSTR mode) {
  if (!windowsPath || !mode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string hostPath = platform::ResolvePath(windowsPath);
  // Read-only files stay unwritten here too, whoever the process runs as.
  struct stat info;
  bool writes = std::strpbrk(mode, "wa+") != nullptr;
  if (writes && stat(hostPath.c_str(), &info) == 0 && (info.st_mode & 0222) == 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  FILE* file = std::fopen(hostPath.c_str(), mode);
  if (!file) {
    SetLastError(errno == ENOENT ? platform::MissingPathError(hostPath) : platform::ErrorFromErrno(errno));
  }
  return file;
}
