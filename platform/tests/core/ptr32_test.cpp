#include "platform/ptr32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct Record {
  int32_t width;
  Ptr32<char> name;
  int32_t height;
};
static_assert(sizeof(Record) == 12, "a slot keeps the 32-bit layout");

TEST(Ptr32, ByteCopyOfARecordSharesTheBlock) {
  char text[] = "face.bmp";
  Record original{};
  original.name.set(text, sizeof text);
  Record copy;
  std::memcpy(&copy, &original, sizeof copy);
  EXPECT_EQ(copy.name.get(), text);
  EXPECT_EQ(copy.name.size(), sizeof text);
  original.name.reset();
  EXPECT_EQ(copy.name.get(), nullptr) << "a released block must not stay reachable through copies";
}

TEST(Ptr32, RebindFollowsMovedMemoryInEveryCopy) {
  auto* block = static_cast<char*>(std::malloc(8));
  Ptr32<char> slot{};
  slot.set(block, 8);
  Ptr32<char> copy = slot;
  block = static_cast<char*>(std::realloc(block, 4096));
  slot.rebind(block, 4096);
  EXPECT_EQ(copy.get(), block);
  EXPECT_EQ(copy.count(), 4096u);
  slot.reset();
  std::free(block);
}

TEST(Ptr32, ForeignAndStaleHandlesResolveToNothing) {
  int value = 7;
  uint32_t live = Ptr32Register(&value, sizeof value);
  ASSERT_NE(live, 0u);
  EXPECT_EQ(Ptr32Get(0), nullptr);
  EXPECT_EQ(Ptr32Get(0xFFFFFFFFu), nullptr);
  EXPECT_EQ(Ptr32Get(live ^ 0x01000000u), nullptr) << "wrong salt or generation";
  Ptr32Release(live);
  EXPECT_EQ(Ptr32Get(live), nullptr);
  EXPECT_EQ(Ptr32Size(live), 0u);
  EXPECT_FALSE(Ptr32Rebind(live, &value, sizeof value));
  // The entry is reused later under a new handle; the old one still resolves to nothing.
  std::vector<uint32_t> handles;
  for (int i = 0; i < 64; ++i) handles.push_back(Ptr32Register(&value, 1));
  EXPECT_EQ(Ptr32Get(live), nullptr);
  for (uint32_t h : handles) Ptr32Release(h);
  EXPECT_EQ(Ptr32Register(nullptr, 4), 0u);
}

// An entry reused thousands of times never gives its old handle back: a kept handle stays stale.
TEST(Ptr32, StaleHandlesStayStaleThroughManyReuses) {
  int value = 0, other = 1;
  const uint32_t stale = Ptr32Register(&value, sizeof value);
  Ptr32Release(stale);
  for (int round = 0; round < 12000; ++round) {
    uint32_t handle = Ptr32Register(&other, sizeof other);
    ASSERT_NE(handle, stale) << round;
    ASSERT_EQ(Ptr32Get(stale), nullptr) << round;
    Ptr32Release(handle);
  }
}

TEST(Ptr32, ConcurrentRegistrationGivesDistinctHandles) {
  constexpr int kThreads = 4, kEach = 500;
  std::vector<std::vector<uint32_t>> perThread(kThreads);
  static int blocks[kThreads][kEach];
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &perThread] {
      for (int i = 0; i < kEach; ++i) perThread[t].push_back(Ptr32Register(&blocks[t][i], sizeof(int)));
    });
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kEach; ++i) {
      EXPECT_EQ(Ptr32Get(perThread[t][i]), &blocks[t][i]);
      Ptr32Release(perThread[t][i]);
    }
}

}  // namespace
