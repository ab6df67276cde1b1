// FindResource and friends: a resource handle is its directory entry, the loaded data the
// entry's bytes, which stay where the module holds them.
#include "resource_directory.h"

using namespace platform::resources;

extern "C" {

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type) {
  WORD typeId = 0;
  if (!type || !ResourceNumber(type, typeId)) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  auto* entry = FindEntry(module, typeId, name);
  return reinterpret_cast<HRSRC>(const_cast<LUMORA_RESOURCE_ENTRY*>(entry));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (!resource) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return const_cast<void*>(reinterpret_cast<const LUMORA_RESOURCE_ENTRY*>(resource)->data);
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
  if (!resource) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return reinterpret_cast<const LUMORA_RESOURCE_ENTRY*>(resource)->size;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

}  // extern "C"
