#include "system/block_registry.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform {

void* BlockRegistry::Allocate(size_t bytes, bool zero) {
  void* block = zero ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
  if (!block) return nullptr;
  std::lock_guard guard(lock_);
  sizes_[block] = bytes;
  return block;
}

void* BlockRegistry::Reallocate(void* block, size_t bytes, bool zero) {
  std::lock_guard guard(lock_);
  auto found = sizes_.find(block);
  if (found == sizes_.end()) return nullptr;
  const size_t old = found->second;
  void* moved = std::realloc(block, bytes ? bytes : 1);
  if (!moved) return nullptr;
  if (zero && bytes > old) std::memset(static_cast<char*>(moved) + old, 0, bytes - old);
  sizes_.erase(found);
  sizes_[moved] = bytes;
  return moved;
}

bool BlockRegistry::Free(void* block) {
  {
    std::lock_guard guard(lock_);
    if (sizes_.erase(block) == 0) return false;
  }
  std::free(block);
  return true;
}

bool BlockRegistry::Contains(const void* block) {
  std::lock_guard guard(lock_);
  return sizes_.count(block) != 0;
}

size_t BlockRegistry::SizeOf(const void* block) {
  std::lock_guard guard(lock_);
  auto found = sizes_.find(block);
  return found == sizes_.end() ? SIZE_MAX : found->second;
}

bool BlockRegistry::Resize(void* block, size_t bytes) {
  std::lock_guard guard(lock_);
  auto found = sizes_.find(block);
  if (found == sizes_.end()) return false;
  found->second = bytes;
  return true;
}

}  // namespace platform
