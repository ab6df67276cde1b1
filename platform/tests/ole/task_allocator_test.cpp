#include <gtest/gtest.h>

#include "platform/ole.h"
#include "platform/testing.h"

namespace {

TEST(TaskAllocator, BlocksKnowTheirSizeAndOwner) {
  IMalloc* malloc = nullptr;
  ASSERT_EQ(CoGetMalloc(MEMCTX_TASK, &malloc), S_OK);
  void* block = malloc->Alloc(20);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(malloc->GetSize(block), 20u);
  EXPECT_EQ(malloc->DidAlloc(block), 1);
  int local = 0;
  EXPECT_EQ(malloc->DidAlloc(&local), 0);
  block = malloc->Realloc(block, 64);
  EXPECT_EQ(malloc->GetSize(block), 64u);
  malloc->Free(block);
  EXPECT_EQ(malloc->DidAlloc(block), 0);
  void* asked = nullptr;
  EXPECT_EQ(malloc->QueryInterface(IID_IMalloc, &asked), S_OK);
  EXPECT_EQ(asked, malloc);
  EXPECT_EQ(malloc->QueryInterface(IID_IDataObject, &asked), E_NOINTERFACE);
  EXPECT_EQ(asked, nullptr);
  malloc->Release();
  IMalloc* other = nullptr;
  EXPECT_EQ(CoGetMalloc(2, &other), E_INVALIDARG);
  EXPECT_EQ(other, nullptr);
}

TEST(TaskAllocator, LimitFailsLaterAllocations) {
  PlatformLimitTaskAllocations(1);
  void* first = CoTaskMemAlloc(8);
  void* second = CoTaskMemAlloc(8);
  PlatformLimitTaskAllocations(-1);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  CoTaskMemFree(first);
  void* third = CoTaskMemAlloc(8);
  EXPECT_NE(third, nullptr);
  CoTaskMemFree(third);
}

}  // namespace
