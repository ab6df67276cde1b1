// LoadLibrary and friends on dlopen, with per-module reference counts and DllMain
// notifications.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <strings.h>

#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "modules/module_search.h"
#include "modules/module_table.h"

namespace platform {
namespace {

constexpr uintptr_t kProgramHandle = 0x400000;
constexpr uintptr_t kFirstModuleHandle = 0x10000000;
constexpr uintptr_t kModuleHandleStep = 0x10000;

struct Module {
  void* native = nullptr;
  link_map* map = nullptr;
  std::string path;
  int references = 0;
  bool pinned = false;  // loaded by the system (linked at start): never unloaded by us
  bool notified = false;  // DllMain was told of the attach
};

class ModuleTable {
 public:
  std::recursive_mutex lock;

  HMODULE Load(const std::string& name, DWORD flags);
  BOOL Free(HMODULE handle);
  HMODULE Find(const std::string& name);
  HMODULE FromAddress(const void* address);
  Module* Get(HMODULE handle) {
    auto found = modules_.find(reinterpret_cast<uintptr_t>(handle));
    return found == modules_.end() ? nullptr : found->second.get();
  }
  Module& Program();

 private:
  HMODULE HandleOfMap(link_map* map) {
    for (auto& [value, module] : modules_)
      if (module->map == map) return reinterpret_cast<HMODULE>(value);
    return nullptr;
  }
  HMODULE Add(std::unique_ptr<Module> module) {
    uintptr_t value = next_;
    next_ += kModuleHandleStep;
    modules_[value] = std::move(module);
    return reinterpret_cast<HMODULE>(value);
  }
  HMODULE Open(const std::string& path, DWORD flags);
  HMODULE FindLoaded(const std::string& name);
  HMODULE Attach(HMODULE handle, DWORD flags);

  std::map<uintptr_t, std::unique_ptr<Module>> modules_;
  uintptr_t next_ = kFirstModuleHandle;
};

ModuleTable& Table() {
  static auto* table = new ModuleTable;  // outlives other modules' static destructors
  return *table;
}

link_map* MapOf(void* native) {
  link_map* map = nullptr;
  return dlinfo(native, RTLD_DI_LINKMAP, &map) == 0 ? map : nullptr;
}

// A symbol the module itself defines; dlsym alone would also find its dependencies' symbols.
void* OwnSymbol(const Module& module, const char* name) {
  dlerror();
  void* symbol = dlsym(module.native, name);
  if (!symbol) return nullptr;
  Dl_info info;
  link_map* owner = nullptr;
  if (!dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) || owner != module.map) return nullptr;
  return symbol;
}

// The Win32 error nearest to why dlopen refused a file.
DWORD LoadError(const char* message) {
  if (!message) return ERROR_MOD_NOT_FOUND;
  if (std::strstr(message, "undefined symbol")) return ERROR_PROC_NOT_FOUND;
  if (std::strstr(message, "No such file")) return ERROR_MOD_NOT_FOUND;
  return ERROR_BAD_EXE_FORMAT;
}

HMODULE Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

std::string ProgramPath() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  return std::string(path, length > 0 ? length : 0);
}

// An absolute path for the module's record, so GetModuleFileName does not depend on the
// current folder.
std::string AbsolutePath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

Module& ModuleTable::Program() {
  auto found = modules_.find(kProgramHandle);
  if (found != modules_.end()) return *found->second;
  auto program = std::make_unique<Module>();
  program->native = dlopen(nullptr, RTLD_NOW);
  program->map = MapOf(program->native);
  program->pinned = true;
  program->path = ProgramPath();
  Module& result = *program;
  modules_[kProgramHandle] = std::move(program);
  return result;
}

HMODULE ModuleTable::Open(const std::string& path, DWORD flags) {
  void* already = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  void* native = already ? already : dlopen(path.c_str(), (flags & DONT_RESOLVE_DLL_REFERENCES) ? RTLD_LAZY : RTLD_NOW);
  if (!native) return Fail(LoadError(dlerror()));
  Program();
  link_map* map = MapOf(native);
  if (HMODULE known = HandleOfMap(map)) {
    dlclose(native);  // the module keeps the reference it was opened with
    ++Get(known)->references;
    return known;
  }
  auto module = std::make_unique<Module>();
  module->native = native;
  module->map = map;
  module->path = AbsolutePath(map && map->l_name && *map->l_name ? map->l_name : path);
  module->references = 1;
  return Attach(Add(std::move(module)), flags);
}

// Tells a newly loaded module it is attached; a refusal unloads it again.
HMODULE ModuleTable::Attach(HMODULE handle, DWORD flags) {
  Module* module = Get(handle);
  if (flags & (DONT_RESOLVE_DLL_REFERENCES | LOAD_LIBRARY_AS_DATAFILE)) return handle;
  auto dllMain = reinterpret_cast<PDLLMAIN>(OwnSymbol(*module, "DllMain"));
  if (!dllMain) return handle;
  if (dllMain(reinterpret_cast<HINSTANCE>(handle), DLL_PROCESS_ATTACH, nullptr)) {
    module->notified = true;
    return handle;
  }
  dlclose(module->native);
  modules_.erase(reinterpret_cast<uintptr_t>(handle));
  return Fail(ERROR_DLL_INIT_FAILED);
}

// A module we already hold whose file name (without folder) is one of the names `name`
// maps to, compared without regard to case as Win32 does.
HMODULE ModuleTable::FindLoaded(const std::string& name) {
  if (name.find_first_of("/\\") != std::string::npos) return nullptr;
  for (const std::string& candidate : ModuleFileCandidates(name))
    for (auto& [value, module] : modules_) {
      const std::string base = module->path.substr(module->path.rfind('/') + 1);
      if (value != kProgramHandle && strcasecmp(base.c_str(), candidate.c_str()) == 0)
        return reinterpret_cast<HMODULE>(value);
    }
  return nullptr;
}

HMODULE ModuleTable::Load(const std::string& name, DWORD flags) {
  if (HMODULE loaded = FindLoaded(name)) {
    ++Get(loaded)->references;
    return loaded;
  }
  std::vector<std::string> paths = ModuleSearchPaths(name);
  if (paths.empty() && name.find_first_of("/\\") == std::string::npos) paths = ModuleFileCandidates(name);
  DWORD error = ERROR_MOD_NOT_FOUND;
  for (const std::string& path : paths) {
    if (HMODULE handle = Open(path, flags)) return handle;
    error = GetLastError();
    if (error == ERROR_DLL_INIT_FAILED) break;  // found and refused: do not try further files
  }
  return Fail(error);
}

BOOL ModuleTable::Free(HMODULE handle) {
  Module* module = Get(handle);
  if (!module) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (module->references > 0) --module->references;
  if (module->pinned || module->references > 0) return TRUE;
  if (module->notified) {
    auto dllMain = reinterpret_cast<PDLLMAIN>(OwnSymbol(*module, "DllMain"));
    if (dllMain) dllMain(reinterpret_cast<HINSTANCE>(handle), DLL_PROCESS_DETACH, nullptr);
  }
  dlclose(module->native);
  modules_.erase(reinterpret_cast<uintptr_t>(handle));
  return TRUE;
}

// A module already in the process under `name` (loaded by us or linked at start).
HMODULE ModuleTable::Find(const std::string& name) {
  Program();
  if (HMODULE loaded = FindLoaded(name)) return loaded;
  std::vector<std::string> paths = ModuleSearchPaths(name);
  if (paths.empty() && name.find_first_of("/\\") == std::string::npos) paths = ModuleFileCandidates(name);
  for (const std::string& path : paths) {
    void* native = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!native) continue;
    link_map* map = MapOf(native);
    if (HMODULE known = HandleOfMap(map)) {
      dlclose(native);
      return known;
    }
    auto module = std::make_unique<Module>();
    module->native = native;
    module->map = map;
    module->path = AbsolutePath(map && map->l_name && *map->l_name ? map->l_name : path);
    module->pinned = true;
    return Add(std::move(module));
  }
  return Fail(ERROR_MOD_NOT_FOUND);
}

HMODULE ModuleTable::FromAddress(const void* address) {
  Dl_info info;
  link_map* map = nullptr;
  if (!address || !dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map)
    return Fail(ERROR_MOD_NOT_FOUND);
  if (map == Program().map) return reinterpret_cast<HMODULE>(kProgramHandle);
  if (HMODULE known = HandleOfMap(map)) return known;
  return Find(map->l_name);
}

}  // namespace

void* NativeModuleHandle(HMODULE handle) {
  ModuleTable& table = Table();
  std::lock_guard guard(table.lock);
  if (!handle) return table.Program().native;
  Module* module = table.Get(handle);
  return module ? module->native : nullptr;
}

std::string ModulePath(HMODULE handle, bool& found) {
  ModuleTable& table = Table();
  std::lock_guard guard(table.lock);
  Module* module = handle ? table.Get(handle) : &table.Program();
  found = module != nullptr;
  return found ? module->path : std::string();
}

const std::string& ProgramFolder() {
  static const std::string folder = [] {
    const std::string path = ProgramPath();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  }();
  return folder;
}

}  // namespace platform

extern "C" HMODULE LoadLibraryEx(LPCSTR fileName, HANDLE, DWORD flags) {
  if (!fileName || !*fileName) return platform::Fail(ERROR_INVALID_PARAMETER);
  platform::ModuleTable& table = platform::Table();
  std::lock_guard guard(table.lock);
  return table.Load(fileName, flags);
}

extern "C" HMODULE LoadLibrary(LPCSTR fileName) { return LoadLibraryEx(fileName, nullptr, 0); }

extern "C" BOOL FreeLibrary(HMODULE module) {
  platform::ModuleTable& table = platform::Table();
  std::lock_guard guard(table.lock);
  return table.Free(module);
}

extern "C" FARPROC GetProcAddress(HMODULE handle, LPCSTR procName) {
  platform::ModuleTable& table = platform::Table();
  std::lock_guard guard(table.lock);
  platform::Module* module = handle ? table.Get(handle) : &table.Program();
  if (!module) return reinterpret_cast<FARPROC>(platform::Fail(ERROR_INVALID_HANDLE));
  // Exports by ordinal do not exist here.
  if (!procName || IS_INTRESOURCE(procName)) return reinterpret_cast<FARPROC>(platform::Fail(ERROR_PROC_NOT_FOUND));
  void* symbol = platform::OwnSymbol(*module, procName);
  if (!symbol) return reinterpret_cast<FARPROC>(platform::Fail(ERROR_PROC_NOT_FOUND));
  return reinterpret_cast<FARPROC>(symbol);
}

extern "C" HMODULE GetModuleHandle(LPCSTR moduleName) {
  platform::ModuleTable& table = platform::Table();
  std::lock_guard guard(table.lock);
  if (!moduleName) {
    table.Program();
    return reinterpret_cast<HMODULE>(platform::kProgramHandle);
  }
  return table.Find(moduleName);
}

extern "C" BOOL GetModuleHandleEx(DWORD flags, LPCSTR moduleName, HMODULE* module) {
  if (!module) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  platform::ModuleTable& table = platform::Table();
  std::lock_guard guard(table.lock);
  *module = (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) ? table.FromAddress(moduleName)
                                                             : GetModuleHandle(moduleName);
  if (!*module) return FALSE;
  platform::Module* found = table.Get(*module);
  if (flags & GET_MODULE_HANDLE_EX_FLAG_PIN) found->pinned = true;
  else if (!(flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT)) ++found->references;
  return TRUE;
}
