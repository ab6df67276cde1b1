#include "registry_value.h"

#include "platform/registry.h"

namespace tuupdate {

void ReadMachineRegValue(const char* keyPath, const char* name, char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  buffer[0] = '\0';
  if (!keyPath || !name) return;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return;
  DWORD type = REG_NONE;
  DWORD length = static_cast<DWORD>(size - 1);
  LONG status = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &length);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
    buffer[0] = '\0';
    return;
  }
  buffer[length < size ? length : size - 1] = '\0';
}

}  // namespace tuupdate
