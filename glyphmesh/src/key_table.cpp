#include "key_table.h"

#include <algorithm>
#include <utility>

namespace glyphmesh {

void KeyTable::Reset(size_t count) {
  // At most half full, so probe runs stay short.
  size_t size = 16;
  while (size < 2 * count) size *= 2;
  keys_.resize(size);
  values_.assign(size, -1);
  mask_ = size - 1;
  used_ = 0;
}

size_t KeyTable::Find(uint64_t key) const {
  uint64_t h = key;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  size_t at = h & mask_;
  while (values_[at] >= 0 && keys_[at] != key) at = (at + 1) & mask_;
  return at;
}

bool KeyTable::Insert(uint64_t key, int32_t value) {
  if (2 * (used_ + 1) > values_.size()) Grow();
  const size_t at = Find(key);
  if (values_[at] >= 0) return false;
  keys_[at] = key;
  values_[at] = value;
  ++used_;
  return true;
}

void KeyTable::Grow() {
  std::vector<uint64_t> keys = std::move(keys_);
  std::vector<int32_t> values = std::move(values_);
  Reset(std::max<size_t>(values.size(), 8));
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] >= 0) Insert(keys[i], values[i]);
  }
}

}  // namespace glyphmesh
