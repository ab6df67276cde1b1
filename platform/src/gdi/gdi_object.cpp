#include "gdi_object.h"

#include <mutex>
#include <unordered_map>

#include "platform/kernel.h"

namespace platform::gdi {
namespace {

struct ObjectTable {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<GdiObject>> objects;
  // Distinct from kernel handle values so that a HANDLE mixed up with an HGDIOBJ resolves to nothing.
  uintptr_t next = 0x40000010;
};

ObjectTable& table() {
  static ObjectTable* instance = new ObjectTable;  // outlives static destructors of other modules
  return *instance;
}

}  // namespace

GdiObject::~GdiObject() = default;

int GdiObject::getObject(int, void*) const { return 0; }

HGDIOBJ RegisterGdiObject(std::shared_ptr<GdiObject> object) {
  if (!object) return nullptr;
  ObjectTable& t = table();
  std::lock_guard guard(t.lock);
  uintptr_t value = t.next;
  t.next += 4;
  object->handle = reinterpret_cast<HGDIOBJ>(value);
  t.objects.emplace(value, std::move(object));
  return reinterpret_cast<HGDIOBJ>(value);
}

std::shared_ptr<GdiObject> LookupGdiObject(HGDIOBJ handle) {
  ObjectTable& t = table();
  std::lock_guard guard(t.lock);
  auto found = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  return found == t.objects.end() ? nullptr : found->second;
}

bool DeleteGdiObject(HGDIOBJ handle) {
  std::shared_ptr<GdiObject> doomed;  // destroyed outside the lock
  ObjectTable& t = table();
  std::lock_guard guard(t.lock);
  auto found = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (found == t.objects.end()) return false;
  if (found->second->stock) return true;  // deleting a stock object succeeds and does nothing
  if (found->second->selections.load() > 0) return false;
  doomed = std::move(found->second);
  t.objects.erase(found);
  return true;
}

bool ForgetGdiObject(HGDIOBJ handle) {
  std::shared_ptr<GdiObject> doomed;
  ObjectTable& t = table();
  std::lock_guard guard(t.lock);
  auto found = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (found == t.objects.end()) return false;
  doomed = std::move(found->second);
  t.objects.erase(found);
  return true;
}

}  // namespace platform::gdi

using namespace platform::gdi;

extern "C" BOOL DeleteObject(HGDIOBJ object) {
  auto found = LookupGdiObject(object);
  if (!found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  DWORD type = found->objectType();
  if (type == 0 || type == OBJ_DC || type == OBJ_MEMDC) {  // icons, cursors and DCs have their own calls
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!DeleteGdiObject(object)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

extern "C" DWORD GetObjectType(HGDIOBJ object) {
  auto found = LookupGdiObject(object);
  if (!found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return found->objectType();
}

extern "C" int GetObject(HGDIOBJ object, int size, LPVOID buffer) {
  auto found = LookupGdiObject(object);
  if (!found || size < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return found->getObject(size, buffer);
}
