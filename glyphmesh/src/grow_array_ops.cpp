#include "grow_array_ops.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace glyphmesh {
namespace {

// The capacity after raising `length` to `newLength` one element at a time.
int64_t CapacityAfter(int64_t capacity, int64_t step, bool hadBuffer, int64_t length, int64_t newLength) {
  // The first append into a null buffer allocates `capacity` elements without testing it.
  if (!hadBuffer) ++length;
  // Every later append whose new length reaches the capacity grows it by one step.
  if (length < newLength && newLength >= capacity) capacity += ((newLength - capacity) / step + 1) * step;
  return capacity;
}

// Makes room for `newCapacity` elements. Bytes from `written` on are zero-filled; those
// before it are about to be overwritten by the caller (or were there already).
bool Reserve(GrowArray& array, int64_t newCapacity, size_t elementSize, size_t written) {
  const size_t bytes = static_cast<size_t>(newCapacity) * elementSize;
  void* block = array.elements.get();
  if (block && array.elements.size() >= bytes) return true;
  const size_t old = block ? array.elements.size() : 0;
  void* moved = block ? HeapReAlloc(GetProcessHeap(), 0, block, bytes) : HeapAlloc(GetProcessHeap(), 0, bytes);
  if (!moved) return false;
  // Zeroing the whole block would write most of it twice.
  const size_t from = std::max(old, std::min(written, bytes));
  std::memset(static_cast<uint8_t*>(moved) + from, 0, bytes - from);
  if (block) {
    array.elements.rebind(moved, bytes);
  } else {
    array.elements.set(moved, bytes);
  }
  return array.elements.handle != 0;
}

// Room for `count` (> 0) more elements, with the capacity steps of appending them one by one:
// where they go, not yet written, or null (array unchanged) when the heap refused.
uint8_t* AppendSpace(GrowArray& array, int count, size_t elementSize) {
  if (array.capacity <= 0 || array.growStep <= 0) {
    array.capacity = std::max(array.capacity, GrowArray::kDefaultStep);
    array.growStep = GrowArray::kDefaultStep;
  }
  const int64_t length = std::max(array.length, 0);
  const int64_t newLength = length + count;
  if (newLength > INT32_MAX / 2) return nullptr;
  const bool hadBuffer = array.elements.get() != nullptr;
  const int64_t capacity = CapacityAfter(array.capacity, array.growStep, hadBuffer, length, newLength);
  // A buffer from elsewhere may be smaller than its header claims; never write past it.
  if (!Reserve(array, std::max(capacity, newLength), elementSize, size_t(newLength) * elementSize)) return nullptr;
  array.capacity = static_cast<int32_t>(capacity);
  array.length = static_cast<int32_t>(newLength);
  return static_cast<uint8_t*>(array.elements.get()) + length * elementSize;
}

// The bytes a fresh array holds after taking `count` elements (the default step's worth for
// none, as a kept block must still serve a later append).
size_t FreshBytes(int count, size_t elementSize) {
  if (count <= 0) return size_t(GrowArray::kDefaultStep) * elementSize;
  const int64_t capacity = CapacityAfter(GrowArray::kDefaultStep, GrowArray::kDefaultStep, false, 0, count);
  return size_t(std::max<int64_t>(capacity, count)) * elementSize;
}

// Writes `count` elements at `at`: copies of `elements`, or zeros when it is null.
void CopyOrZero(void* at, const void* elements, int count, size_t elementSize) {
  if (elements) {
    std::memcpy(at, elements, count * elementSize);
  } else {
    std::memset(at, 0, count * elementSize);
  }
}

}  // namespace

void* GrowArrayData(const GrowArray& array) { return array.elements.get(); }

bool GrowArrayAppendMany(GrowArray& array, const void* elements, int count, size_t elementSize) {
  if (count <= 0) return true;
  uint8_t* at = AppendSpace(array, count, elementSize);
  if (!at) return false;
  CopyOrZero(at, elements, count, elementSize);
  return true;
}

void* GrowArrayAssignSpace(GrowArray& array, int count, size_t elementSize, bool& ok) {
  // The block is kept when it holds what a fresh one would: no return trip to the heap (and
  // to fresh pages) for every character of every line.
  if (!array.elements.get() || array.elements.size() < FreshBytes(count, elementSize)) array.Release();
  const auto handle = array.elements.handle;
  array.MakeEmpty();
  array.elements.handle = handle;
  uint8_t* at = count > 0 ? AppendSpace(array, count, elementSize) : nullptr;
  ok = count <= 0 || at != nullptr;
  if (auto* data = static_cast<uint8_t*>(array.elements.get())) {
    const size_t from = size_t(std::max(array.length, 0)) * elementSize;
    if (from < array.elements.size()) std::memset(data + from, 0, array.elements.size() - from);
  }
  return at;
}

bool GrowArrayAssign(GrowArray& array, const void* elements, int count, size_t elementSize) {
  bool ok = false;
  if (void* at = GrowArrayAssignSpace(array, count, elementSize, ok)) CopyOrZero(at, elements, count, elementSize);
  return ok;
}

bool GrowArrayInsert(GrowArray& array, int index, const void* element, size_t elementSize) {
  const int length = std::max(array.length, 0);
  if (index < 0) index = 0;
  if (index >= length) return GrowArrayAppendMany(array, element, 1, elementSize);
  if (!GrowArrayAppendMany(array, nullptr, 1, elementSize)) return false;
  auto* data = static_cast<uint8_t*>(array.elements.get());
  std::memmove(data + (index + 1) * elementSize, data + index * elementSize, (length - index) * elementSize);
  CopyOrZero(data + index * elementSize, element, 1, elementSize);
  return true;
}

void* GrowArrayAt(const GrowArray& array, int index, size_t elementSize) {
  if (index < 0 || index >= array.length) return nullptr;
  auto* data = static_cast<uint8_t*>(array.elements.get());
  if (!data || (static_cast<size_t>(index) + 1) * elementSize > array.elements.size()) return nullptr;
  return data + index * elementSize;
}

void GrowArrayReverse(GrowArray& array, size_t elementSize) {
  auto* data = static_cast<uint8_t*>(array.elements.get());
  if (!data || array.length < 2) return;
  const size_t count = std::min<size_t>(array.length, array.elements.size() / elementSize);
  std::vector<uint8_t> swap(elementSize);
  for (size_t i = 0, j = count - 1; i < j; ++i, --j) {
    std::memcpy(swap.data(), data + i * elementSize, elementSize);
    std::memcpy(data + i * elementSize, data + j * elementSize, elementSize);
    std::memcpy(data + j * elementSize, swap.data(), elementSize);
  }
}

}  // namespace glyphmesh
