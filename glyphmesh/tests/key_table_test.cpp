#include <gtest/gtest.h>

#include <cstdint>

#include "key_table.h"

namespace glyphmesh {
namespace {

// Keys past the room asked for make the table grow; every key keeps its first value, and
// keys that share their low bits (the hash must spread them) are told apart.
TEST(KeyTable, KeepsFirstValuesThroughGrowth) {
  struct Case {
    size_t room;
    int keys;
  } const cases[] = {{0, 1}, {0, 1000}, {10, 500}, {4096, 4096}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.room << " room, " << c.keys << " keys");
    KeyTable table;
    table.Reset(c.room);
    auto key = [](int i) { return uint64_t(i) << 32; };
    for (int i = 0; i < c.keys; ++i) ASSERT_TRUE(table.Insert(key(i), i));
    for (int i = 0; i < c.keys; ++i) {
      ASSERT_FALSE(table.Insert(key(i), i + 1));
      ASSERT_EQ(table.Get(key(i)), i);
    }
    EXPECT_EQ(table.Get(key(c.keys)), -1);
    table.Reset(0);
    EXPECT_EQ(table.Get(key(0)), -1);
  }
}

TEST(KeyTable, PointKeyJoinsBothZeros) {
  EXPECT_EQ(PointKey({0.0f, -0.0f, 1}), PointKey({-0.0f, 0.0f, 2}));
  EXPECT_NE(PointKey({1, 2, 0}), PointKey({2, 1, 0}));
}

}  // namespace
}  // namespace glyphmesh
