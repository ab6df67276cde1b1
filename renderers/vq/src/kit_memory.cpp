#include "kit_memory.h"

#include <cstdint>
#include <cstdlib>

namespace vq {
namespace {

int g_allocationsLeft = -1;

bool Permit(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return false;
  if (g_allocationsLeft == 0) return false;
  if (g_allocationsLeft > 0) --g_allocationsLeft;
  return true;
}

}  // namespace

void* KitAllocZeroed(size_t count, size_t size) {
  if (!Permit(count, size)) return nullptr;
  return std::calloc(count ? count : 1, size ? size : 1);
}

void* KitAlloc(size_t count, size_t size) {
  if (!Permit(count, size)) return nullptr;
  const size_t bytes = count * size;
  return std::malloc(bytes ? bytes : 1);
}

void KitFree(void* block) { std::free(block); }

void KitFailAllocationsAfter(int successes) { g_allocationsLeft = successes; }

}  // namespace vq
