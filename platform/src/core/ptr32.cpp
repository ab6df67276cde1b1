#include "platform/ptr32.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <random>
#include <vector>

namespace {

// Handle layout: bits 0..17 entry index + 1, bits 18..31 generation mixed with the salt. A
// stale or foreign handle naming a live entry resolves to it once in 16384 (262,143 blocks
// can be live at once).
constexpr uint32_t kIndexBits = 18;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kTagMask = (1u << (32 - kIndexBits)) - 1;
constexpr size_t kMaxEntries = kIndexMask;  // index + 1 must fit

struct Entry {
  void* block = nullptr;
  size_t size = 0;
  uint16_t generation = 0;
  bool live = false;
};

struct Table {
  std::mutex lock;
  std::vector<Entry> entries;
  std::deque<uint32_t> freeList;  // FIFO: a freed entry is reused last, so generations wrap slowly
  uint16_t salt;

  Table() {
    std::random_device device;
    auto seed = device() ^ static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    salt = static_cast<uint16_t>((seed | 1) & kTagMask);
  }

  uint32_t handleOf(uint32_t index) const {
    uint32_t tag = (entries[index].generation ^ salt) & kTagMask;
    return (tag << kIndexBits) | (index + 1);
  }

  Entry* resolve(uint32_t handle) {
    uint32_t indexPlusOne = handle & kIndexMask;
    if (indexPlusOne == 0 || indexPlusOne > entries.size()) return nullptr;
    Entry& entry = entries[indexPlusOne - 1];
    if (!entry.live || handleOf(indexPlusOne - 1) != handle) return nullptr;
    return &entry;
  }
};

Table& table() {
  static Table* instance = new Table;  // never destroyed: slots may be read during exit
  return *instance;
}

}  // namespace

extern "C" uint32_t Ptr32Register(void* block, size_t size) {
  if (!block) return 0;
  Table& t = table();
  std::lock_guard guard(t.lock);
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.front();
    t.freeList.pop_front();
  } else {
    if (t.entries.size() >= kMaxEntries) return 0;
    index = static_cast<uint32_t>(t.entries.size());
    t.entries.emplace_back();
  }
  Entry& entry = t.entries[index];
  entry.block = block;
  entry.size = size;
  entry.live = true;
  return t.handleOf(index);
}

extern "C" void* Ptr32Get(uint32_t handle) {
  if (!handle) return nullptr;
  Table& t = table();
  std::lock_guard guard(t.lock);
  Entry* entry = t.resolve(handle);
  return entry ? entry->block : nullptr;
}

extern "C" size_t Ptr32Size(uint32_t handle) {
  if (!handle) return 0;
  Table& t = table();
  std::lock_guard guard(t.lock);
  Entry* entry = t.resolve(handle);
  return entry ? entry->size : 0;
}

extern "C" BOOL Ptr32Rebind(uint32_t handle, void* block, size_t size) {
  Table& t = table();
  std::lock_guard guard(t.lock);
  Entry* entry = t.resolve(handle);
  if (!entry || !block) return FALSE;
  entry->block = block;
  entry->size = size;
  return TRUE;
}

extern "C" void Ptr32Release(uint32_t handle) {
  Table& t = table();
  std::lock_guard guard(t.lock);
  Entry* entry = t.resolve(handle);
  if (!entry) return;
  uint32_t index = (handle & kIndexMask) - 1;
  *entry = Entry{nullptr, 0, static_cast<uint16_t>((entry->generation + 1) & kTagMask), false};
  t.freeList.push_back(index);
}
