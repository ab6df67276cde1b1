// A map from 64-bit keys to non-negative int32 values in one flat array: the per-character
// point and edge lookups of the outline stage and the triangulator, without a heap node per
// key. Kept between characters, it keeps its capacity.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "geometry.h"

namespace glyphmesh {

class KeyTable {
 public:
  KeyTable() { Reset(0); }
  // Empties the table and makes room for `count` keys (more still fit: it grows).
  void Reset(size_t count);
  // The value stored for `key`, or -1.
  int32_t Get(uint64_t key) const { return values_[Find(key)]; }
  // Stores `value` (>= 0) for a new key and returns true; a key already there keeps its value.
  bool Insert(uint64_t key, int32_t value);

 private:
  // The slot holding `key`, or the empty slot where it would go.
  size_t Find(uint64_t key) const;
  void Grow();

  std::vector<uint64_t> keys_;
  std::vector<int32_t> values_;  // -1: empty
  size_t mask_ = 0, used_ = 0;
};

// The key of a point's x and y bits; +0 and -0 are the same point.
inline uint64_t PointKey(const Vector3& p) {
  const float x = p.x == 0 ? 0.0f : p.x, y = p.y == 0 ? 0.0f : p.y;
  uint32_t bx, by;
  std::memcpy(&bx, &x, 4);
  std::memcpy(&by, &y, 4);
  return (uint64_t(bx) << 32) | by;
}

}  // namespace glyphmesh
