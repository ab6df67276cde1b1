#include <gtest/gtest.h>

#include "imagelib/gen.h"

namespace {

struct Counted {
  explicit Counted(int* deaths) : deaths(deaths) {}
  virtual ~Counted() { ++*deaths; }
  int* deaths;
};

TEST(GenString, CountsTheTerminatingNul) {
  gen::basic_string<char> text;
  EXPECT_EQ(text.GetCount(), 0u);
  EXPECT_EQ(text.Length(), 0u);
  EXPECT_EQ(text.GetCapacity(), 64u);
  text.Assign("abc");
  EXPECT_EQ(text.GetCount(), 4u);
  EXPECT_EQ(text.Length(), 3u);
  EXPECT_STREQ(text.c_str(), "abc");
  text.Assign("");
  text.Assign(nullptr);
  EXPECT_STREQ(text.c_str(), "abc") << "empty and null texts leave the string unchanged";
}

TEST(GenString, KeepsNulBytesAndGrowsToFit) {
  gen::basic_string<char> text;
  text.Assign("a\0b", 3);
  EXPECT_EQ(text.Length(), 3u);
  EXPECT_EQ(text[1], '\0');
  std::string longText(100, 'x');
  text.Assign(longText.c_str());
  EXPECT_EQ(text.Length(), 100u);
  EXPECT_EQ(text.GetCapacity(), 101u);
  EXPECT_EQ(std::string(text.c_str()), longText);
}

TEST(GenArray, GrowsLinearlyByThirtyTwo) {
  gen::array<int> values;
  for (int i = 0; i < 64; ++i) values.Add(i);
  EXPECT_EQ(values.GetCapacity(), 64u);
  values.Add(64);
  EXPECT_EQ(values.GetCapacity(), 96u);
  EXPECT_EQ(values[64], 64);
  EXPECT_EQ(values[0], 0);
}

TEST(GenArray, GuardedAccessThrowsIndexAndCount) {
  gen::array<int> values;
  values.Add(7);
  try {
    (void)values[1];
    FAIL() << "no exception";
  } catch (const gen::genlib_out_of_range& e) {
    EXPECT_EQ(e.index, 1);
    EXPECT_EQ(e.count, 1);
  }
  EXPECT_THROW((void)values[5], gen::genlib_error);
}

TEST(GenArray, FindReturnsFirstZeroTestOrMinusOne) {
  gen::array<int> values;
  for (int v : {5, 8, 8}) values.Add(v);
  auto equals = [](int* element, void* arg) { return *element == *static_cast<int*>(arg) ? 0 : 1; };
  int eight = 8, nine = 9;
  EXPECT_EQ(values.Find(&eight, equals), 1);
  EXPECT_EQ(values.Find(&nine, equals), -1);
}

TEST(GenArrayPtr, OwningArrayDeletesItemsOnShrinkAndDestruction) {
  int deaths = 0;
  {
    gen::array_ptr<Counted> items;
    for (int i = 0; i < 70; ++i) items.Add(new Counted(&deaths));
    EXPECT_EQ(items.GetCapacity(), 96u);
    items.Reserve(60);
    EXPECT_EQ(items.GetCount(), 60u);
    EXPECT_EQ(deaths, 10);
    items.Add(nullptr);
  }
  EXPECT_EQ(deaths, 70);
}

TEST(GenArrayPtr, NonOwningArrayLeavesItems) {
  int deaths = 0;
  Counted kept(&deaths);
  {
    gen::array_ptr<Counted> items;
    items.SetOwning(false);
    items.Add(&kept);
    items.RemoveAll();
    items.Add(&kept);
  }
  EXPECT_EQ(deaths, 0);
}

}  // namespace
