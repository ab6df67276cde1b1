#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/kernel.h"
#include "platform/system.h"

namespace {

bool AllZero(const void* block, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(block);
  for (size_t i = 0; i < bytes; ++i)
    if (p[i]) return false;
  return true;
}

TEST(Heap, AllocationsCarryTheirSizeAndZeroFillOnRequest) {
  HANDLE heap = GetProcessHeap();
  for (size_t bytes : {size_t(0), size_t(1), size_t(100), size_t(1 << 20)}) {
    void* block = HeapAlloc(heap, HEAP_ZERO_MEMORY, bytes);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(AllZero(block, bytes));
    EXPECT_EQ(HeapSize(heap, 0, block), bytes);
    EXPECT_TRUE(HeapFree(heap, 0, block));
  }
  EXPECT_EQ(HeapAlloc(reinterpret_cast<HANDLE>(0x1234), 0, 8), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST(Heap, ReallocKeepsContentAndZeroFillsGrowth) {
  HANDLE heap = GetProcessHeap();
  auto* block = static_cast<char*>(HeapAlloc(heap, 0, 4));
  memcpy(block, "abcd", 4);
  block = static_cast<char*>(HeapReAlloc(heap, HEAP_ZERO_MEMORY, block, 4096));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(0, memcmp(block, "abcd", 4));
  EXPECT_TRUE(AllZero(block + 4, 4092));
  EXPECT_EQ(HeapSize(heap, 0, block), 4096u);

  EXPECT_EQ(HeapReAlloc(heap, HEAP_REALLOC_IN_PLACE_ONLY, block, 8192), nullptr);
  EXPECT_EQ(HeapReAlloc(heap, HEAP_REALLOC_IN_PLACE_ONLY, block, 16), block);
  EXPECT_EQ(HeapSize(heap, 0, block), 16u);
  EXPECT_TRUE(HeapFree(heap, 0, block));
}

TEST(Heap, UnknownOrFreedBlocksAreRefused) {
  HANDLE heap = GetProcessHeap();
  void* block = HeapAlloc(heap, 0, 8);
  ASSERT_TRUE(HeapFree(heap, 0, block));
  EXPECT_FALSE(HeapFree(heap, 0, block));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  int local = 0;
  EXPECT_FALSE(HeapFree(heap, 0, &local));
  EXPECT_EQ(HeapSize(heap, 0, &local), SIZE_T(-1));
  EXPECT_EQ(HeapReAlloc(heap, 0, &local, 16), nullptr);
  EXPECT_TRUE(HeapFree(heap, 0, nullptr));
}

TEST(GlobalMemoryTest, FixedHandleIsTheAddress) {
  HGLOBAL fixed = GlobalAlloc(GPTR, 64);
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(GlobalLock(fixed), fixed);
  EXPECT_TRUE(AllZero(fixed, 64));
  EXPECT_EQ(GlobalSize(fixed), 64u);
  EXPECT_EQ(GlobalHandle(fixed), fixed);
  EXPECT_FALSE(GlobalUnlock(fixed));
  // Growing a fixed block needs permission to move it; shrinking stays in place.
  EXPECT_EQ(GlobalReAlloc(fixed, 128, 0), nullptr);
  EXPECT_EQ(GlobalReAlloc(fixed, 32, 0), fixed);
  HGLOBAL moved = GlobalReAlloc(fixed, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT);
  ASSERT_NE(moved, nullptr);
  EXPECT_TRUE(AllZero(moved, 4096));
  EXPECT_EQ(GlobalFree(moved), nullptr);
  EXPECT_EQ(GlobalFree(moved), moved);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST(GlobalMemoryTest, MoveableBlocksAreReachedByLocking) {
  HGLOBAL handle = GlobalAlloc(GHND, 256);
  ASSERT_NE(handle, nullptr);
  auto* data = static_cast<char*>(GlobalLock(handle));
  ASSERT_NE(data, nullptr);
  EXPECT_NE(static_cast<void*>(data), handle);
  EXPECT_TRUE(AllZero(data, 256));
  strcpy(data, "dragged item");
  EXPECT_EQ(GlobalHandle(data), handle);
  EXPECT_EQ(GlobalLock(handle), data);
  EXPECT_TRUE(GlobalUnlock(handle)) << "still locked once";
  SetLastError(123);
  EXPECT_FALSE(GlobalUnlock(handle));
  EXPECT_EQ(GetLastError(), DWORD(NO_ERROR));
  EXPECT_FALSE(GlobalUnlock(handle));
  EXPECT_NE(GetLastError(), DWORD(NO_ERROR));

  EXPECT_EQ(GlobalReAlloc(handle, 100000, GMEM_ZEROINIT), handle) << "the handle survives a move";
  EXPECT_EQ(GlobalSize(handle), 100000u);
  auto* grown = static_cast<char*>(GlobalLock(handle));
  EXPECT_STREQ(grown, "dragged item");
  EXPECT_TRUE(AllZero(grown + 256, 100000 - 256));
  GlobalUnlock(handle);
  EXPECT_EQ(GlobalFree(handle), nullptr);
  EXPECT_EQ(GlobalSize(handle), 0u);
  EXPECT_EQ(GlobalLock(handle), nullptr);
}

TEST(GlobalMemoryTest, LocalMemorySharesTheImplementation) {
  HLOCAL plain = LocalAlloc(LMEM_FIXED, 10);
  HLOCAL zeroed = LocalAlloc(LHND, 10);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(zeroed, nullptr);
  EXPECT_EQ(LocalSize(zeroed), 10u);
  EXPECT_TRUE(AllZero(LocalLock(zeroed), 10));
  LocalUnlock(zeroed);
  EXPECT_EQ(LocalFree(plain), nullptr);
  EXPECT_EQ(LocalFree(zeroed), nullptr);
  EXPECT_EQ(LocalFree(nullptr), nullptr);
  int local;
  EXPECT_EQ(LocalFree(&local), &local);
}

}  // namespace
