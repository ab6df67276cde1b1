// Global and local memory (one implementation, as on Win32). A fixed block's handle is its
// address; a moveable block's handle is a separate small allocation that names the block.
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "platform/kernel.h"
#include "platform/system.h"
#include "system/block_registry.h"


namespace {

struct Moveable {
  void* data;
  UINT lockCount;
};

class GlobalMemory {
 public:
  HGLOBAL Allocate(UINT flags, SIZE_T bytes);
  HGLOBAL Reallocate(HGLOBAL memory, SIZE_T bytes, UINT flags);
  void* Lock(HGLOBAL memory);
  BOOL Unlock(HGLOBAL memory);
  SIZE_T Size(HGLOBAL memory);
  HGLOBAL HandleOf(const void* block);
  HGLOBAL Free(HGLOBAL memory);

 private:
  // The block behind a handle: the moveable record or, for a fixed block, the block itself.
  Moveable* FindMoveable(HGLOBAL memory) {
    auto found = moveables_.find(memory);
    return found == moveables_.end() ? nullptr : &found->second;
  }
  void* DataOf(HGLOBAL memory) {
    if (Moveable* moveable = FindMoveable(memory)) return moveable->data;
    return blocks_.Contains(memory) ? memory : nullptr;
  }

  std::recursive_mutex lock_;
  platform::BlockRegistry blocks_;
  std::unordered_map<HGLOBAL, Moveable> moveables_;
};

HGLOBAL Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

HGLOBAL GlobalMemory::Allocate(UINT flags, SIZE_T bytes) {
  void* data = blocks_.Allocate(bytes, (flags & GMEM_ZEROINIT) != 0);
  if (!data) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  if (!(flags & GMEM_MOVEABLE)) return data;
  HGLOBAL handle = std::malloc(1);
  if (!handle) {
    blocks_.Free(data);
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  std::lock_guard guard(lock_);
  moveables_[handle] = Moveable{data, 0};
  return handle;
}

HGLOBAL GlobalMemory::Reallocate(HGLOBAL memory, SIZE_T bytes, UINT flags) {
  std::lock_guard guard(lock_);
  void* data = DataOf(memory);
  if (!data) return Fail(ERROR_INVALID_HANDLE);
  if (flags & GMEM_MODIFY) return memory;
  Moveable* moveable = FindMoveable(memory);
  const size_t old = blocks_.SizeOf(data);
  // A fixed block may only move when the caller allows it; shrinking always stays put.
  if (!moveable && bytes <= old) {
    blocks_.Resize(data, bytes);
    return memory;
  }
  if (!moveable && !(flags & GMEM_MOVEABLE)) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  void* moved = blocks_.Reallocate(data, bytes, (flags & GMEM_ZEROINIT) != 0);
  if (!moved) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  if (!moveable) return moved;
  moveable->data = moved;
  return memory;
}

void* GlobalMemory::Lock(HGLOBAL memory) {
  std::lock_guard guard(lock_);
  if (Moveable* moveable = FindMoveable(memory)) {
    ++moveable->lockCount;
    return moveable->data;
  }
  if (blocks_.Contains(memory)) return memory;
  return Fail(ERROR_INVALID_HANDLE);
}

BOOL GlobalMemory::Unlock(HGLOBAL memory) {
  std::lock_guard guard(lock_);
  Moveable* moveable = FindMoveable(memory);
  if (!moveable) {
    SetLastError(blocks_.Contains(memory) ? ERROR_NOT_LOCKED : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (moveable->lockCount == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  if (--moveable->lockCount > 0) return TRUE;
  SetLastError(NO_ERROR);
  return FALSE;
}

SIZE_T GlobalMemory::Size(HGLOBAL memory) {
  std::lock_guard guard(lock_);
  void* data = DataOf(memory);
  if (!data) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return blocks_.SizeOf(data);
}

HGLOBAL GlobalMemory::HandleOf(const void* block) {
  std::lock_guard guard(lock_);
  for (const auto& [handle, moveable] : moveables_)
    if (moveable.data == block) return handle;
  if (blocks_.Contains(block)) return const_cast<void*>(block);
  return Fail(ERROR_INVALID_HANDLE);
}

HGLOBAL GlobalMemory::Free(HGLOBAL memory) {
  std::lock_guard guard(lock_);
  auto found = moveables_.find(memory);
  if (found != moveables_.end()) {
    blocks_.Free(found->second.data);
    moveables_.erase(found);
    std::free(memory);
    return nullptr;
  }
  if (blocks_.Free(memory)) return nullptr;
  SetLastError(ERROR_INVALID_HANDLE);
  return memory;
}

GlobalMemory& Memory() {
  static auto* memory = new GlobalMemory;  // outlives other modules' static destructors
  return *memory;
}

}  // namespace

extern "C" HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) { return Memory().Allocate(flags, bytes); }
extern "C" HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags) {
  return Memory().Reallocate(memory, bytes, flags);
}
extern "C" LPVOID GlobalLock(HGLOBAL memory) { return Memory().Lock(memory); }
extern "C" BOOL GlobalUnlock(HGLOBAL memory) { return Memory().Unlock(memory); }
extern "C" SIZE_T GlobalSize(HGLOBAL memory) { return Memory().Size(memory); }
extern "C" HGLOBAL GlobalHandle(LPCVOID block) { return Memory().HandleOf(block); }
extern "C" HGLOBAL GlobalFree(HGLOBAL memory) {
  if (!memory) return nullptr;
  return Memory().Free(memory);
}

extern "C" HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) { return GlobalAlloc(flags, bytes); }
extern "C" HLOCAL LocalReAlloc(HLOCAL memory, SIZE_T bytes, UINT flags) { return GlobalReAlloc(memory, bytes, flags); }
extern "C" LPVOID LocalLock(HLOCAL memory) { return GlobalLock(memory); }
extern "C" BOOL LocalUnlock(HLOCAL memory) { return GlobalUnlock(memory); }
extern "C" SIZE_T LocalSize(HLOCAL memory) { return GlobalSize(memory); }
extern "C" HLOCAL LocalFree(HLOCAL memory) { return GlobalFree(memory); }
