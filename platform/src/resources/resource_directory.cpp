#include "resource_directory.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "modules/module_table.h"

namespace platform::resources {

namespace {

// dlsym also searches a module's dependencies (and, for the program, every global module);
// only a directory defined in the module itself counts.
const LUMORA_RESOURCE_DIRECTORY* DirectoryOf(HMODULE module) {
  void* native = NativeModuleHandle(module);
  if (!native) return nullptr;
  void* symbol = dlsym(native, LUMORA_RESOURCE_SYMBOL);
  if (!symbol) return nullptr;
  link_map* own = nullptr;
  link_map* owner = nullptr;
  Dl_info info;
  if (dlinfo(native, RTLD_DI_LINKMAP, &own) != 0 ||
      !dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) || own != owner)
    return nullptr;
  auto* directory = static_cast<const LUMORA_RESOURCE_DIRECTORY*>(symbol);
  return directory->magic == LUMORA_RESOURCE_MAGIC ? directory : nullptr;
}

}  // namespace

bool ResourceNumber(LPCSTR name, WORD& id) {
  if (IS_INTRESOURCE(name)) {
    id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    return true;
  }
  if (name[0] != '#') return false;
  const char* end = name + std::strlen(name);
  unsigned value = 0;
  auto [rest, error] = std::from_chars(name + 1, end, value);
  if (error != std::errc() || rest != end || rest == name + 1 || value > 0xFFFF) return false;
  id = static_cast<WORD>(value);
  return true;
}

const LUMORA_RESOURCE_ENTRY* FindEntry(HMODULE module, WORD type, WORD id) {
  const LUMORA_RESOURCE_DIRECTORY* directory = DirectoryOf(module);
  if (!directory) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  const LUMORA_RESOURCE_ENTRY* begin = directory->entries;
  const LUMORA_RESOURCE_ENTRY* end = begin + directory->count;
  auto less = [](const LUMORA_RESOURCE_ENTRY& entry, std::pair<WORD, WORD> key) {
    return std::pair(entry.type, entry.id) < key;
  };
  const LUMORA_RESOURCE_ENTRY* found = std::lower_bound(begin, end, std::pair(type, id), less);
  if (found != end && found->type == type && found->id == id) return found;
  bool typeKnown = (found != end && found->type == type) || (found != begin && found[-1].type == type);
  SetLastError(typeKnown ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

const LUMORA_RESOURCE_ENTRY* FindEntry(HMODULE module, WORD type, LPCSTR name) {
  WORD id = 0;
  if (!name || !ResourceNumber(name, id)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return FindEntry(module, type, id);
}

}  // namespace platform::resources
