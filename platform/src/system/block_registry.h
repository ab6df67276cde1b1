// Live memory blocks handed out by the heap and global-memory functions, so that sizes can
// be reported and a stray or repeated free is refused instead of corrupting memory.
#pragma once

#include <cstddef>
#include <mutex>
#include <unordered_map>

namespace platform {

class BlockRegistry {
 public:
  // malloc-backed; zero-sized blocks still get a unique address. NULL when out of memory.
  void* Allocate(size_t bytes, bool zero);
  // NULL (block unchanged) when out of memory or `block` is not live.
  void* Reallocate(void* block, size_t bytes, bool zero);
  bool Free(void* block);
  bool Contains(const void* block);
  // SIZE_MAX when `block` is not live.
  size_t SizeOf(const void* block);
  // Records a new size for a block that stays where it is (shrinking in place).
  bool Resize(void* block, size_t bytes);

 private:
  std::mutex lock_;
  std::unordered_map<const void*, size_t> sizes_;
};

}  // namespace platform
