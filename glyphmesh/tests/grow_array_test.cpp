#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "grow_array_ops.h"

namespace glyphmesh {
namespace {

GrowArray Empty() {
  GrowArray a;
  a.elements.handle = 0;
  a.MakeEmpty();
  return a;
}

TEST(GrowArray, AppendKeepsOneFreeElementAndGrowsByStep) {
  struct Case {
    int appended, capacity;
  } const cases[] = {{1, 200}, {199, 200}, {200, 400}, {399, 400}, {400, 600}, {1000, 1200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appended);
    GrowArray one = Empty(), many = Empty();
    std::vector<int32_t> values(c.appended);
    std::iota(values.begin(), values.end(), 7);
    for (int32_t v : values) ASSERT_TRUE(GrowArrayAppend(one, &v, sizeof v));
    ASSERT_TRUE(GrowArrayAppendMany(many, values.data(), c.appended, sizeof(int32_t)));
    for (GrowArray* a : {&one, &many}) {
      EXPECT_EQ(a->length, c.appended);
      EXPECT_EQ(a->capacity, c.capacity);
      EXPECT_GE(a->elements.size(), size_t(c.capacity) * 4);
      const auto* data = GrowArrayItems<int32_t>(*a);
      EXPECT_TRUE(std::equal(values.begin(), values.end(), data));
      // The unused tail is zero-filled.
      EXPECT_EQ(data[c.appended], 0);
      a->Release();
    }
  }
}

TEST(GrowArray, ZeroCapacityTakesTheDefaultStep) {
  GrowArray a = Empty();
  a.capacity = 0;
  a.growStep = 0;
  const int32_t v = 5;
  ASSERT_TRUE(GrowArrayAppend(a, &v, sizeof v));
  EXPECT_EQ(a.capacity, 200);
  EXPECT_EQ(a.growStep, 200);
  a.Release();
}

TEST(GrowArray, InsertAtReverseClear) {
  GrowArray a = Empty();
  for (int32_t v : {1, 2, 3}) GrowArrayAppend(a, &v, sizeof v);
  const int32_t nine = 9;
  GrowArrayInsert(a, 1, &nine, sizeof nine);
  GrowArrayInsert(a, 0, nullptr, sizeof nine);
  GrowArrayInsert(a, 99, &nine, sizeof nine);
  std::vector<int32_t> got(GrowArrayItems<int32_t>(a), GrowArrayItems<int32_t>(a) + a.length);
  EXPECT_EQ(got, (std::vector<int32_t>{0, 1, 9, 2, 3, 9}));
  GrowArrayReverse(a, sizeof(int32_t));
  got.assign(GrowArrayItems<int32_t>(a), GrowArrayItems<int32_t>(a) + a.length);
  EXPECT_EQ(got, (std::vector<int32_t>{9, 3, 2, 9, 1, 0}));
  EXPECT_NE(GrowArrayAt(a, 5, 4), nullptr);
  EXPECT_EQ(GrowArrayAt(a, 6, 4), nullptr);
  EXPECT_EQ(GrowArrayAt(a, -1, 4), nullptr);
  void* buffer = GrowArrayData(a);
  GrowArrayClear(a);
  EXPECT_EQ(a.length, 0);
  EXPECT_EQ(GrowArrayData(a), buffer);
  EXPECT_EQ(GrowArrayAt(a, 0, 4), nullptr);
  a.Release();
  EXPECT_EQ(GrowArrayData(a), nullptr);
}

// A header whose capacity claims more than its buffer holds is never written past.
TEST(GrowArray, HeaderLargerThanBufferIsReallocated) {
  GrowArray a = Empty();
  a.elements.set(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, 16), 16);
  a.capacity = 1000;
  a.length = 3;
  const int32_t v[4] = {1, 2, 3, 4};
  ASSERT_TRUE(GrowArrayAppendMany(a, v, 4, sizeof(int32_t)));
  EXPECT_GE(a.elements.size(), size_t(1000) * 4);
  EXPECT_EQ(GrowArrayItems<int32_t>(a)[6], 4);
  a.Release();
}

// Assigning over a used array gives what releasing it and appending gives: the same length
// and capacity, the items, and nothing of the old contents past the new length.
TEST(GrowArray, AssignEqualsReleaseThenAppend) {
  struct Case {
    int before, after;
  } const cases[] = {{0, 5}, {1000, 10}, {10, 1000}, {450, 450}, {399, 1}, {5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " then " << c.after);
    std::vector<int32_t> old(c.before, -1), items(c.after);
    std::iota(items.begin(), items.end(), 1);
    GrowArray reused = Empty(), fresh = Empty();
    ASSERT_TRUE(GrowArrayAppendMany(reused, old.data(), c.before, sizeof(int32_t)));
    ASSERT_TRUE(GrowArrayAssign(reused, items.data(), c.after, sizeof(int32_t)));
    ASSERT_TRUE(GrowArrayAppendMany(fresh, items.data(), c.after, sizeof(int32_t)));
    EXPECT_EQ(reused.length, fresh.length);
    EXPECT_EQ(reused.capacity, fresh.capacity);
    EXPECT_EQ(reused.growStep, fresh.growStep);
    const auto* data = GrowArrayItems<int32_t>(reused);
    if (c.after > 0) {
      ASSERT_NE(data, nullptr);
      EXPECT_TRUE(std::equal(items.begin(), items.end(), data));
    }
    for (size_t i = size_t(c.after); data && i < reused.elements.size() / 4; ++i) ASSERT_EQ(data[i], 0) << i;
    reused.Release();
    fresh.Release();
  }
}

// Assigning as many items again keeps the block, so a line rebuilt with the same text does
// not go back to the heap for every array of every character.
TEST(GrowArray, AssignAgainKeepsTheBlock) {
  for (int count : {1, 199, 200, 450, 1000}) {
    SCOPED_TRACE(count);
    GrowArray a = Empty();
    std::vector<int32_t> items(count, 3);
    ASSERT_TRUE(GrowArrayAssign(a, items.data(), count, sizeof(int32_t)));
    const uint32_t handle = a.elements.handle;
    ASSERT_TRUE(GrowArrayAssign(a, items.data(), count, sizeof(int32_t)));
    EXPECT_EQ(a.elements.handle, handle);
    a.Release();
  }
}

}  // namespace
}  // namespace glyphmesh
