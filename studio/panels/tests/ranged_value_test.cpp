// The ranged value behind every edit: clamping, stepping and what the edit then shows.
#include <gtest/gtest.h>

#include <string>

#include "panels/ranged_value.h"
#include "support/panel_fixture.h"

namespace {

// The edit is a child of the recording main window and is destroyed along with it, so no teardown
// is needed.
class RangedValueTest : public PanelFixture {
 protected:
  RangedValueTest() {
    edit = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, main->hwnd(), nullptr, nullptr, nullptr);
  }
  std::string Text() const {
    char text[32] = {};
    GetWindowText(edit, text, sizeof text);
    return text;
  }
  HWND edit;
};

TEST_F(RangedValueTest, SetClampsIntoTheRange) {
  // Values one past each bound are clamped, while the bounds themselves are kept.
  struct Case { int value; int stored; } cases[] = {{50, 50}, {101, 100}, {-101, -100}, {100, 100}, {-100, -100}};
  for (const Case& c : cases) {
    RangedValue rv{};
    EXPECT_EQ(SetRangedValue(&rv, 3, 100, -100, c.value), 1);
    EXPECT_EQ(rv.value, c.stored) << c.value;
    EXPECT_EQ(rv.step, 3);
    EXPECT_EQ(rv.max, 100);
    EXPECT_EQ(rv.min, -100);
  }
}

TEST_F(RangedValueTest, ClampShowsTheBoundOnlyWhenItClamped) {
  struct Case { int typed; int stored; const char* shown; } cases[] = {
      {7, 7, "untouched"}, {150, 100, "100"}, {-5, 0, "0"}, {100, 100, "untouched"}};
  for (const Case& c : cases) {
    // The old value 42 is none of the expected results, so a stored value that was not written
    // would show.
    RangedValue rv{1, 100, 0, 42};
    // A marker text that no clamp writes. If it is still there, the edit was left alone: 100 at
    // the bound 100 keeps it, 150 replaces it with "100".
    SetWindowText(edit, "untouched");
    int value = c.typed;
    ClampEditValue(&value, &rv, edit);
    EXPECT_EQ(value, c.stored);
    EXPECT_EQ(rv.value, c.stored);
    EXPECT_EQ(Text(), c.shown) << c.typed;
  }
}

TEST_F(RangedValueTest, StepCapsAtTheBoundsAndShowsTheValue) {
  // Direction 1 adds the step, 2 subtracts it, and 0 or 3 leave the value alone. 99 + 5 = 104 is
  // capped at 100. In the last case 2147483000 + 1000 does not fit an int, so the cap must hold
  // without the sum wrapping.
  struct Case { int value; int step; int direction; int result; } cases[] = {
      {10, 1, 1, 11}, {10, 1, 2, 9}, {99, 5, 1, 100}, {100, 1, 1, 100}, {-98, 5, 2, -100},
      {10, 1, 0, 10}, {10, 1, 3, 10}, {2147483000, 1000, 1, 2147483647}};
  for (const Case& c : cases) {
    RangedValue rv{};
    SetRangedValue(&rv, c.step, c.value > 1000 ? 2147483647 : 100, -100, c.value);
    // Returns 1 and writes the text even when the value did not move.
    EXPECT_EQ(StepEditValue(&edit, &rv, c.direction), 1);
    EXPECT_EQ(rv.value, c.result) << c.value << " " << c.direction;
    EXPECT_EQ(Text(), std::to_string(c.result));
  }
}

}  // namespace
