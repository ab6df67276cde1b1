// Scroll bars and sliders: thumb positions from values, values from dragged thumbs, page clicks
// and the range and value operations.
#include "child_test_base.h"

namespace {

using namespace child_test;

class ChildScroll : public ChildTest {
 protected:
  int Value(ChildContent& content, int i) {
    int value = -1;
    content.GetChildScrollValue(i, &value);
    return value;
  }
};

TEST_F(ChildScroll, LoadedRangeFollowsTheRecord) {
  ChildContent content;
  Load(content);
  int min = -1, max = -1, page = -1;
  ASSERT_EQ(content.GetChildScrollRange(kHScroll, &min, &max, &page), 1);
  EXPECT_EQ(std::vector<int>({min, max, page, Value(content, kHScroll)}), std::vector<int>({0, 100, 1, 30}));
  ASSERT_EQ(content.GetChildScrollRange(kVScroll, &min, &max, &page), 1);
  EXPECT_EQ(max, 60);
  EXPECT_EQ(content.GetChildScrollRange(kOk, &min, &max, &page), 0);
}

TEST_F(ChildScroll, ThumbOffsetsFromValues) {
  // L 100, T 10 along the horizontal track.
  struct Case {
    int min, max, value, thumbOffset;
  } cases[] = {
      {0, 200, 100, 45},  // (100 x 89 + 199) div 200
      {0, 200, 200, 89},  // last position
      {0, 200, 1, 1},     // rounds up
      {-50, 50, 0, 45},
      {0, 200, 999, 89},  // clamped to max
  };
  for (const Case& c : cases) {
    ChildContent content;
    Load(content);
    content.SetChildScrollRange(kHScroll, c.min, c.max, 1);
    content.SetChildScrollValue(kHScroll, c.min == 0 ? 7 : c.min + 3);
    EXPECT_EQ(content.SetChildScrollValue(kHScroll, c.value), 0);
    EXPECT_EQ(ThumbX(content, kHScroll), 4 + c.thumbOffset) << c.min << ".." << c.max << " = " << c.value;
    content.Close();
  }
}

TEST_F(ChildScroll, DraggingTheThumbGivesValuesAndOneChange) {
  ChildContent content;
  Load(content);
  content.SetChildScrollRange(kHScroll, 0, 200, 10);
  content.SetChildScrollValue(kHScroll, 0);
  ASSERT_EQ(ThumbX(content, kHScroll), 4);
  content.log.clear();
  MoveTo(At(content, kHScroll, 2, 2));
  Button(true);
  EXPECT_TRUE(content.Child(kHScroll).state & CNT_STATE_DRAGGING);
  MoveTo(At(content, kHScroll, 47, 2));  // thumb offset 45
  EXPECT_EQ(Value(content, kHScroll), 102);  // (200 x 45 + 88) div 89
  MoveTo({500, 30});  // far beyond the end
  EXPECT_EQ(Value(content, kHScroll), 200);
  EXPECT_EQ(ThumbX(content, kHScroll), 4 + 89);
  Button(false);
  const std::vector<std::string> expected = {"MoveIn 10", "MouseDown1 10", "Scroll 102 10", "Scroll 200 10",
                                             "MouseUp1 10", "Change 200 10", "Click 10"};
  EXPECT_EQ(content.log, expected);
}

TEST_F(ChildScroll, PageClicksScrollWithoutChange) {
  ChildContent content;
  Load(content);
  content.SetChildScrollRange(kVScroll, 0, 100, 10);
  content.SetChildScrollValue(kVScroll, 50);
  content.log.clear();
  ClickAt(At(content, kVScroll, 2, 1));  // before the thumb
  EXPECT_EQ(Value(content, kVScroll), 40);
  ClickAt(At(content, kVScroll, 2, 58));  // after it
  EXPECT_EQ(Value(content, kVScroll), 50);
  const std::vector<std::string> expected = {"MoveIn 17",     "MouseDown1 17", "Scroll 40 17", "MouseUp1 17",
                                             "Click 17",      "MouseDown1 17", "Scroll 50 17", "MouseUp1 17",
                                             "Click 17"};
  EXPECT_EQ(content.log, expected);
}

TEST_F(ChildScroll, PageZeroJumpsToThePressedPixel) {
  ChildContent content;
  Load(content);
  content.SetChildScrollRange(kHScroll, 0, 100, 0);
  ClickAt(At(content, kHScroll, 80, 2));
  // k = 89: (100 x 80 + 88) div 89
  EXPECT_EQ(Value(content, kHScroll), 90);
}

TEST_F(ChildScroll, EmptyRangeKeepsTheThumb) {
  ChildContent content;
  Load(content);
  int before = ThumbX(content, kHScroll);
  content.SetChildScrollRange(kHScroll, 30, 30, 1);
  content.SetChildScrollValue(kHScroll, 80);
  EXPECT_EQ(Value(content, kHScroll), 30);
  EXPECT_EQ(ThumbX(content, kHScroll), before);
}

TEST_F(ChildScroll, ValueAndRangeOperationsReportChanges) {
  ChildContent content;
  Load(content);
  EXPECT_EQ(content.SetChildScrollValue(kHScroll, 30), 0);
  EXPECT_TRUE(content.log.empty());
  EXPECT_EQ(content.SetChildScrollValue(kHScroll, 150), 0);
  EXPECT_EQ(Value(content, kHScroll), 100);
  EXPECT_EQ(content.log, std::vector<std::string>({"Change 100 10"}));
  content.log.clear();
  EXPECT_EQ(content.SetChildScrollRange(kHScroll, 0, 10, 1), 1);
  EXPECT_EQ(content.log, std::vector<std::string>({"Scroll 10 10", "Change 10 10"}));
  content.log.clear();
  // Inside the new range nothing moves.
  EXPECT_EQ(content.SetChildScrollRange(kHScroll, 0, 50, 5), 1);
  EXPECT_TRUE(content.log.empty());
  EXPECT_EQ(content.SetChildScrollValue(kOk, 3), 0);
  EXPECT_EQ(content.SetChildScrollRange(kOk, 0, 1, 1), 0);
}

TEST_F(ChildScroll, SliderHitWindowFollowsItsThumb) {
  ChildContent content;
  Load(content);
  MoveTo(At(content, kSlider, 3, 3));
  Button(true);
  MoveTo(At(content, kSlider, 3 + 40, 3));
  MoveTo({400, 44});
  Button(false);
  int value = Value(content, kSlider);
  EXPECT_EQ(value, 100);
  // The last thumb position along a 100-pixel track with an 8-pixel thumb.
  EXPECT_EQ(ThumbX(content, kSlider), 4 + 91);
  RECT hit{};
  GetWindowRect(content.Child(kSlider).hitWnd, &hit);
  EXPECT_EQ(hit.left, ThumbX(content, kSlider));
  EXPECT_TRUE(content.Logged("Change 100 11"));
  RECT track{};
  content.GetChildRect(kSlider, &track);
  EXPECT_EQ(track.right, 4 + 100 - 1);
}

}  // namespace
