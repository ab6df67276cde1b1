// The platform's file calls the output writers reach, over the host's files directly (the
// platform library is built by another compiler with another sanitizer runtime).
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "platform/files.h"

extern "C" {
FILE* FOpenPath(const char* path, const char* mode) { return std::fopen(path, mode); }
BOOL MoveFileEx(LPCSTR from, LPCSTR to, DWORD) { return std::rename(from, to) == 0; }
BOOL DeleteFile(LPCSTR path) { return std::remove(path) == 0; }
HANDLE FindFirstFile(LPCSTR path, LPWIN32_FIND_DATA data) {
  struct stat st;
  if (stat(path, &st) != 0) return INVALID_HANDLE_VALUE;
  std::memset(data, 0, sizeof *data);
  data->nFileSizeLow = static_cast<DWORD>(st.st_size);
  data->ftLastWriteTime.dwLowDateTime = static_cast<DWORD>(st.st_mtime);
  return reinterpret_cast<HANDLE>(1);
}
BOOL FindClose(HANDLE) { return TRUE; }
}
