// GetModuleFileName: host paths of the program and of loaded modules.
#include <cstring>

#include "modules/module_table.h"

extern "C" DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size) {
  bool found = false;
  const std::string path = platform::ModulePath(module, found);
  if (!found) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (!fileName || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const size_t copied = path.size() < size ? path.size() : size - 1;
  std::memcpy(fileName, path.data(), copied);
  fileName[copied] = '\0';
  if (path.size() >= size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(copied);
}
