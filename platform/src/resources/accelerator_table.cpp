// Accelerator tables: process-wide copies named by handle.
#include <map>
#include <mutex>
#include <vector>

#include "resource_directory.h"

using namespace platform::resources;

namespace {

struct AcceleratorTables {
  std::mutex lock;
  std::map<uintptr_t, std::vector<ACCEL>> tables;
  uintptr_t next = 0x4C0000;  // handles never reused within the process
};

AcceleratorTables& Tables() {
  static auto* tables = new AcceleratorTables;  // outlives static destructors of other modules
  return *tables;
}

HACCEL Create(const ACCEL* accels, size_t count) {
  AcceleratorTables& all = Tables();
  std::lock_guard guard(all.lock);
  uintptr_t handle = all.next++;
  all.tables.emplace(handle, std::vector<ACCEL>(accels, accels + count));
  return reinterpret_cast<HACCEL>(handle);
}

}  // namespace

extern "C" {

HACCEL CreateAcceleratorTable(LPACCEL accels, int count) {
  if (!accels || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Create(accels, static_cast<size_t>(count));
}

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
  auto* entry = FindEntry(instance, 9, name);
  if (!entry) return nullptr;
  return Create(static_cast<const ACCEL*>(entry->data), entry->size / sizeof(ACCEL));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  AcceleratorTables& all = Tables();
  std::lock_guard guard(all.lock);
  if (all.tables.erase(reinterpret_cast<uintptr_t>(table))) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

int CopyAcceleratorTable(HACCEL table, LPACCEL accels, int count) {
  AcceleratorTables& all = Tables();
  std::lock_guard guard(all.lock);
  auto found = all.tables.find(reinterpret_cast<uintptr_t>(table));
  if (found == all.tables.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const std::vector<ACCEL>& entries = found->second;
  if (!accels) return static_cast<int>(entries.size());
  int copied = std::min(count, static_cast<int>(entries.size()));
  for (int i = 0; i < copied; ++i) accels[i] = entries[static_cast<size_t>(i)];
  return copied;
}

}  // extern "C"
