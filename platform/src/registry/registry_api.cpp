// Reg* functions over the registry store.
#include <cstring>
#include <utility>
#include <string>

#include "core/kernel_object.h"
#include "files/ascii_case.h"
#include "platform/registry.h"
#include "registry/registry_store.h"

using namespace platform;

namespace {

struct RegistryKeyObject : KernelObject {
  RegistryRoot root;
  std::string path;
  REGSAM access;
};

struct OpenKey {
  RegistryRoot root;
  std::string path;
  REGSAM access;
};

// The root and path a handle names; false for a handle that is neither predefined nor open.
bool Describe(HKEY key, OpenKey* out) {
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) {
    *out = {key == HKEY_LOCAL_MACHINE ? RegistryRoot::kLocalMachine : RegistryRoot::kCurrentUser, "", KEY_ALL_ACCESS};
    return true;
  }
  auto object = LookupKernelObjectAs<RegistryKeyObject>(key);
  if (!object) return false;
  *out = {object->root, object->path, object->access};
  return true;
}

// Joins a sub key onto a key path; ERROR_BAD_PATHNAME for a leading or doubled backslash.
LONG Join(const std::string& base, LPCSTR subKey, std::string* path) {
  std::string sub = subKey ? subKey : "";
  while (!sub.empty() && sub.back() == '\\') sub.pop_back();
  if (!sub.empty() && (sub.front() == '\\' || sub.find("\\\\") != std::string::npos)) return ERROR_BAD_PATHNAME;
  *path = base.empty() ? sub : sub.empty() ? base : base + "\\" + sub;
  return ERROR_SUCCESS;
}

bool KeyExists(const std::shared_ptr<const RegistryTree>& tree, const std::string& path) {
  return path.empty() || tree->Find(path);
}

HKEY NewHandle(RegistryRoot root, const std::string& path, REGSAM access) {
  auto object = std::make_shared<RegistryKeyObject>();
  object->root = root;
  object->path = path;
  object->access = access;
  return static_cast<HKEY>(RegisterKernelObject(std::move(object)));
}

const RegistryValue* FindValue(const RegistryKey& key, LPCSTR name) {
  std::string_view wanted = name ? name : "";
  for (const RegistryValue& value : key.values) {
    if (EqualsIgnoreCase(value.name, wanted)) return &value;
  }
  return nullptr;
}

RegistryValue* FindValue(RegistryKey& key, LPCSTR name) {
  return const_cast<RegistryValue*>(FindValue(std::as_const(key), name));
}

// Every key along `path` ("a", "a\b", "a\b\c") is created when missing.
bool CreateAlong(RegistryTree& tree, const std::string& path) {
  bool created = false;
  for (size_t slash = path.find('\\');; slash = path.find('\\', slash + 1)) {
    std::string prefix = path.substr(0, slash);
    if (!tree.Find(prefix)) {
      tree.keys.push_back({prefix, {}});
      created = true;
    }
    if (slash == std::string::npos) return created;
  }
}

}  // namespace

extern "C" LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM samDesired, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  OpenKey base;
  if (!Describe(key, &base)) return ERROR_INVALID_HANDLE;
  std::string path;
  if (LONG error = Join(base.path, subKey, &path)) return error;
  if (!KeyExists(ReadRegistry(base.root), path)) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(base.root, path, samDesired);
  return ERROR_SUCCESS;
}

extern "C" LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM samDesired,
                               LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
  if (!result || !subKey) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  OpenKey base;
  if (!Describe(key, &base)) return ERROR_INVALID_HANDLE;
  std::string path;
  if (LONG error = Join(base.path, subKey, &path)) return error;
  bool created = false;
  LONG status = ERROR_SUCCESS;
  if (!KeyExists(ReadRegistry(base.root), path)) {
    status = ChangeRegistry(base.root, [&](RegistryTree& tree, bool* changed) {
      created = *changed = CreateAlong(tree, path);
      return ERROR_SUCCESS;
    });
  }
  if (status != ERROR_SUCCESS) return status;
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = NewHandle(base.root, path, samDesired);
  return ERROR_SUCCESS;
}

extern "C" LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result) {
  return RegOpenKeyEx(key, subKey, 0, KEY_ALL_ACCESS, result);
}

extern "C" LONG RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result) {
  return RegCreateKeyEx(key, subKey ? subKey : "", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        result, nullptr);
}

extern "C" LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  OpenKey open;
  if (!Describe(key, &open)) return ERROR_INVALID_HANDLE;
  if (!(open.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  if (data && !dataSize) return ERROR_INVALID_PARAMETER;
  auto tree = ReadRegistry(open.root);
  const RegistryKey* stored = tree->Find(open.path);
  if (!stored) return open.path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
  const RegistryValue* value = FindValue(*stored, valueName);
  if (!value) return ERROR_FILE_NOT_FOUND;
  if (type) *type = value->type;
  if (!dataSize) return ERROR_SUCCESS;
  const DWORD needed = static_cast<DWORD>(value->data.size());
  const DWORD room = *dataSize;
  *dataSize = needed;
  if (!data) return ERROR_SUCCESS;
  if (room < needed) return ERROR_MORE_DATA;
  if (needed) std::memcpy(data, value->data.data(), needed);  // an empty value has no bytes to copy
  // A string stored without its zero still reads as a terminated string when there is room.
  bool isString = value->type == REG_SZ || value->type == REG_EXPAND_SZ;
  if (isString && room > needed && (needed == 0 || data[needed - 1] != 0)) data[needed] = 0;
  return ERROR_SUCCESS;
}

extern "C" LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  OpenKey open;
  if (!Describe(key, &open)) return ERROR_INVALID_HANDLE;
  if (!(open.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  if (!data && dataSize) return ERROR_NOACCESS;
  std::string name = valueName ? valueName : "";
  return ChangeRegistry(open.root, [&](RegistryTree& tree, bool* changed) -> LONG {
    if (open.path.empty()) return ERROR_ACCESS_DENIED;  // values live in keys, not in the roots
    RegistryKey* stored = tree.Find(open.path);
    if (!stored) return ERROR_KEY_DELETED;
    RegistryValue* value = FindValue(*stored, name.c_str());
    if (!value) {
      stored->values.push_back({name, 0, {}});
      value = &stored->values.back();
    }
    value->type = type;
    value->data.assign(data, data + dataSize);
    *changed = true;
    return ERROR_SUCCESS;
  });
}

extern "C" LONG RegDeleteValue(HKEY key, LPCSTR valueName) {
  OpenKey open;
  if (!Describe(key, &open)) return ERROR_INVALID_HANDLE;
  if (!(open.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  std::string name = valueName ? valueName : "";
  return ChangeRegistry(open.root, [&](RegistryTree& tree, bool* changed) -> LONG {
    RegistryKey* stored = tree.Find(open.path);
    if (!stored) return open.path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
    RegistryValue* value = FindValue(*stored, name.c_str());
    if (!value) return ERROR_FILE_NOT_FOUND;
    stored->values.erase(stored->values.begin() + (value - stored->values.data()));
    *changed = true;
    return ERROR_SUCCESS;
  });
}

extern "C" LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR data, PLONG dataSize) {
  HKEY opened;
  if (LONG error = RegOpenKeyEx(key, subKey ? subKey : "", 0, KEY_QUERY_VALUE, &opened)) return error;
  DWORD type = 0;
  DWORD size = dataSize ? static_cast<DWORD>(*dataSize) : 0;
  LONG status = RegQueryValueEx(opened, "", nullptr, &type, reinterpret_cast<LPBYTE>(data), dataSize ? &size : nullptr);
  RegCloseKey(opened);
  if (status == ERROR_FILE_NOT_FOUND) {
    // A key without a default value reads as an empty string.
    type = REG_SZ;
    size = 1;
    status = (data && dataSize && *dataSize < 1) ? ERROR_MORE_DATA : ERROR_SUCCESS;
    if (status == ERROR_SUCCESS && data) data[0] = '\0';
  }
  if ((status == ERROR_SUCCESS || status == ERROR_MORE_DATA) && type != REG_SZ) status = ERROR_INVALID_DATA;
  if (dataSize) *dataSize = static_cast<LONG>(size);
  return status;
}

extern "C" LONG RegCloseKey(HKEY key) {
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  if (!LookupKernelObjectAs<RegistryKeyObject>(key)) return ERROR_INVALID_HANDLE;
  CloseKernelObject(key);
  return ERROR_SUCCESS;
}
