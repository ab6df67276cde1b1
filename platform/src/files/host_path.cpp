// Windows-style paths handed to host libraries and to stdio.
#include <cerrno>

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
  FILE* file = std::fopen(hostPath.c_str(), mode);
  if (!file) {
    SetLastError(errno == ENOENT ? platform::MissingPathError(hostPath) : platform::ErrorFromErrno(errno));
  }
  return file;
}
