// 32-bit pointer slots for fixed-layout records.
//
// Records whose byte layout is fixed (and stored in files) hold pointers in 4-byte fields.
// A slot holds a handle into one process-wide table instead of an address; a byte copy of a
// record copies the handle just as a 32-bit pointer would be copied. Handles carry a
// per-process salt and a per-entry generation, so a handle read back from a file or kept
// after release resolves to nothing instead of to another block.
#pragma once

#include "platform/types.h"

PLATFORM_BEGIN_C
// Registers a block; returns its handle (0 for a null pointer or a full table).
uint32_t Ptr32Register(void* block, size_t size);
// The block a handle refers to, or NULL for 0, a released or a foreign handle.
void* Ptr32Get(uint32_t handle);
// The registered size of the block, 0 when the handle resolves to nothing.
size_t Ptr32Size(uint32_t handle);
// Points a live handle at moved memory (after a realloc); FALSE when the handle is not live.
BOOL Ptr32Rebind(uint32_t handle, void* block, size_t size);
// Forgets a handle; the memory itself stays the owner's to free.
void Ptr32Release(uint32_t handle);
PLATFORM_END_C

#ifdef __cplusplus
template <typename T>
struct Ptr32 {
  uint32_t handle;

  T* get() const { return static_cast<T*>(Ptr32Get(handle)); }
  size_t size() const { return Ptr32Size(handle); }
  size_t count() const { return size() / sizeof(T); }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }

  // Registers `block` (of `bytes` bytes) and stores its handle; the previous handle, if
  // any, is released. The slot does not own the memory.
  void set(T* block, size_t bytes = sizeof(T)) {
    if (handle) Ptr32Release(handle);
    handle = block ? Ptr32Register(block, bytes) : 0;
  }
  // Re-points the handle after the memory moved; every copy of the slot follows.
  void rebind(T* block, size_t bytes) {
    if (!handle || !Ptr32Rebind(handle, block, bytes)) set(block, bytes);
  }
  // Releases the handle and empties the slot (the memory is the owner's to free).
  void reset() {
    if (handle) Ptr32Release(handle);
    handle = 0;
  }
};
static_assert(sizeof(Ptr32<char>) == 4, "a pointer slot is four bytes");
#endif
