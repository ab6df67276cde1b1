// Allocation of contexts, buffers, primitives and textures, with a failure switch so tests
// can reach the out-of-memory paths.
#pragma once

#include <cstddef>

namespace vq {

// Zero-filled block of count x size bytes, nullptr on failure or overflow.
void* KitAllocZeroed(size_t count, size_t size);
// Uninitialised block, nullptr on failure or overflow.
void* KitAlloc(size_t count, size_t size);
void KitFree(void* block);

// Lets the next `successes` allocations succeed and fails the ones after; negative = never fail.
void KitFailAllocationsAfter(int successes);

}  // namespace vq
