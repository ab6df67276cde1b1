// Operations on the GrowArray headers of the output record. Buffers live on the process
// heap behind the header's Ptr32 slot, so every module of the process may release them.
#pragma once

#include <cstddef>

#include "records/text_mesh_request.h"

namespace glyphmesh {

// Appends `count` elements with the same capacity steps as appending them one by one:
// a null buffer is allocated for `capacity` elements, a full one grows by `growStep`.
// False (array unchanged) when the heap refuses the memory.
bool GrowArrayAppendMany(GrowArray& array, const void* elements, int count, size_t elementSize);
inline bool GrowArrayAppend(GrowArray& array, const void* element, size_t elementSize) {
  return GrowArrayAppendMany(array, element, 1, elementSize);
}
// As Release followed by GrowArrayAppendMany (the same length and capacity), but keeping
// the buffer when it is large enough; everything past the new length reads as zero.
bool GrowArrayAssign(GrowArray& array, const void* elements, int count, size_t elementSize);
// As GrowArrayAssign, but the `count` elements are left for the caller to write: returns
// them, or null when there are none or the heap refused the memory (`ok` then false).
void* GrowArrayAssignSpace(GrowArray& array, int count, size_t elementSize, bool& ok);
// Moves the tail up by one element and writes `element` at `index` (zeros when null); an
// index past the end appends.
bool GrowArrayInsert(GrowArray& array, int index, const void* element, size_t elementSize);
// The element at `index`, or null at or beyond `length`.
void* GrowArrayAt(const GrowArray& array, int index, size_t elementSize);
// The buffer, or null when there is none.
void* GrowArrayData(const GrowArray& array);
// Length 0, buffer kept.
inline void GrowArrayClear(GrowArray& array) { array.length = 0; }
// Swaps the elements end for end.
void GrowArrayReverse(GrowArray& array, size_t elementSize);

// Typed access for the three element kinds of a MeshSlot.
template <typename T>
T* GrowArrayItems(const GrowArray& array) {
  return static_cast<T*>(GrowArrayData(array));
}
template <typename T>
bool GrowArrayAppendAll(GrowArray& array, const T* items, int count) {
  return GrowArrayAppendMany(array, items, count, sizeof(T));
}
template <typename T>
T* GrowArrayAssignItems(GrowArray& array, int count, bool& ok) {
  return static_cast<T*>(GrowArrayAssignSpace(array, count, sizeof(T), ok));
}
template <typename T>
bool GrowArrayAssignAll(GrowArray& array, const T* items, int count) {
  return GrowArrayAssign(array, items, count, sizeof(T));
}

}  // namespace glyphmesh
