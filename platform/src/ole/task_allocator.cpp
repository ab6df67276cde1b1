// The task allocator: one process-wide IMalloc on the C heap. Each block carries its size in
// a header so GetSize and DidAlloc can answer.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/ole.h"
#include "platform/testing.h"

namespace {

std::atomic<int> gAllowed{-1};  // blocks still granted; -1 no limit

struct alignas(std::max_align_t) Header {
  SIZE_T size;
};

bool Grant() {
  int left = gAllowed.load();
  while (left >= 0) {
    if (left == 0) return false;
    if (gAllowed.compare_exchange_weak(left, left - 1)) return true;
  }
  return true;
}

class TaskAllocator final : public IMalloc {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IMalloc)) {
      *object = static_cast<IMalloc*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The allocator lives for the whole process; counting would only guard nothing.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }

  void* Alloc(SIZE_T bytes) override {
    if (!Grant()) return nullptr;
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
    if (!header) return nullptr;
    header->size = bytes;
    std::lock_guard guard(lock_);
    live_.insert(header + 1);
    return header + 1;
  }
  void* Realloc(void* block, SIZE_T bytes) override {
    if (!block) return Alloc(bytes);
    if (bytes == 0) {
      Free(block);
      return nullptr;
    }
    if (!DidAlloc(block) || !Grant()) return nullptr;
    std::lock_guard guard(lock_);
    auto* moved = static_cast<Header*>(std::realloc(static_cast<Header*>(block) - 1, sizeof(Header) + bytes));
    if (!moved) return nullptr;
    live_.erase(block);
    moved->size = bytes;
    live_.insert(moved + 1);
    return moved + 1;
  }
  void Free(void* block) override {
    if (!block) return;
    std::lock_guard guard(lock_);
    if (live_.erase(block)) std::free(static_cast<Header*>(block) - 1);
  }
  SIZE_T GetSize(void* block) override { return DidAlloc(block) == 1 ? (static_cast<Header*>(block) - 1)->size : 0; }
  int DidAlloc(void* block) override {
    if (!block) return -1;
    std::lock_guard guard(lock_);
    return live_.count(block) ? 1 : 0;
  }
  void HeapMinimize() override {}

 private:
  std::mutex lock_;
  std::set<void*> live_;
};

TaskAllocator& Allocator() {
  static auto* allocator = new TaskAllocator;
  return *allocator;
}

}  // namespace

extern "C" {

HRESULT CoGetMalloc(DWORD memoryContext, IMalloc** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (memoryContext != MEMCTX_TASK) return E_INVALIDARG;
  Allocator().AddRef();
  *out = &Allocator();
  return S_OK;
}

void* CoTaskMemAlloc(SIZE_T bytes) { return Allocator().Alloc(bytes); }
void* CoTaskMemRealloc(void* block, SIZE_T bytes) { return Allocator().Realloc(block, bytes); }
void CoTaskMemFree(void* block) { Allocator().Free(block); }

void PlatformLimitTaskAllocations(int allocations) { gAllowed = allocations < 0 ? -1 : allocations; }

}  // extern "C"
