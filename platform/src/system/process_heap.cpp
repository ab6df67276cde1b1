// The process heap on malloc, with every block's size on record.
#include <cstdint>

#include "platform/kernel.h"
#include "platform/system.h"
#include "system/block_registry.h"

namespace {

platform::BlockRegistry& HeapBlocks() {
  static auto* blocks = new platform::BlockRegistry;  // outlives other modules' static destructors
  return *blocks;
}

// A recognisable address standing for the one process heap.
char processHeapTag;

bool CheckHeap(HANDLE heap) {
  if (heap == &processHeapTag) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

}  // namespace

extern "C" HANDLE GetProcessHeap(void) { return &processHeapTag; }

extern "C" LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  if (!CheckHeap(heap)) return nullptr;
  void* block = HeapBlocks().Allocate(bytes, (flags & HEAP_ZERO_MEMORY) != 0);
  if (!block) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return block;
}

extern "C" LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes) {
  if (!CheckHeap(heap)) return nullptr;
  platform::BlockRegistry& blocks = HeapBlocks();
  const size_t old = blocks.SizeOf(block);
  if (old == SIZE_MAX) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (flags & HEAP_REALLOC_IN_PLACE_ONLY) {
    if (bytes > old) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    blocks.Resize(block, bytes);
    return block;
  }
  void* moved = blocks.Reallocate(block, bytes, (flags & HEAP_ZERO_MEMORY) != 0);
  if (!moved) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return moved;
}

extern "C" BOOL HeapFree(HANDLE heap, DWORD, LPVOID block) {
  if (!CheckHeap(heap)) return FALSE;
  if (!block) return TRUE;
  if (HeapBlocks().Free(block)) return TRUE;
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

extern "C" SIZE_T HeapSize(HANDLE heap, DWORD, LPCVOID block) {
  if (!CheckHeap(heap)) return static_cast<SIZE_T>(-1);
  const size_t size = HeapBlocks().SizeOf(block);
  if (size == SIZE_MAX) SetLastError(ERROR_INVALID_PARAMETER);
  return size;
}
