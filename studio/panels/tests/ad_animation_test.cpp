// The animation Advance panel on its skin: values, duration, the type list, spins and commits.
#include <gtest/gtest.h>

#include <string>

#include "panels/ad_animation.h"
#include "panels/number_edit.h"
#include "support/panel_fixture.h"

namespace {

// Command ids as the main window receives them. The slots and rows with similar names belong to
// CAdAnimation and are written with its prefix.
constexpr WPARAM kStart = 0x100004ee, kRate = 0x100004ef, kFrames = 0x100004f0, kType = 0x100004f1,
                 kCommit = 0x100004f2;

class AdAnimationTest : public PanelFixture {
 protected:
  void SetUp() override { ASSERT_NE(Open(panel, "Advance6.cnt"), nullptr); }
  // The panel is closed before the registry is freed, so its edit boxes are finished with by then.
  void TearDown() override {
    panel.Close();
    FreeNumberEditRegistry();
  }
  std::string Text(int slot) {
    char text[16] = {};
    GetWindowText(panel.Edit(slot), text, sizeof text);
    return text;
  }
  bool Usable(int row) { return IsWindowEnabled(panel.GetChildResponseHWND(panel.Id(row))); }
  void Click(int row) { ClickOn(panel, panel.Id(row)); }
  // Commit a typed text as Enter does (the box without the focus, so that no focus loss
  // commits it a second time).
  void Type(int slot, const char* text) {
    SetWindowText(panel.Edit(slot), text);
    SendMessage(panel.Edit(slot), WM_CHAR, 13, 0);
    Pump();
  }
  // Sends the panel the message a list box sends its parent for a key press, with the list's
  // handle in lParam. The test therefore does not depend on which window has the focus.
  void Key(int vk) {
    SendMessage(panel.GetHWND(), WM_VKEYTOITEM, static_cast<WPARAM>(vk), reinterpret_cast<LPARAM>(panel.typeList().list()));
    Pump();
  }

  CAdAnimation panel;
};

TEST_F(AdAnimationTest, SkinHoldsEveryChildTheTableNames) {
  for (int row = 0; row < CAdAnimation::kRows; ++row) EXPECT_GE(panel.Id(row), 0) << panel.RowName(row);
  // Before any SetValues call, all three edits stand at 1 within 1 to 100.
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(panel.Range(slot).value, 1);
    EXPECT_EQ(panel.Range(slot).max, 100);
    EXPECT_EQ(panel.Range(slot).min, 1);
  }
  // The untouched panel shows a plain "0"; two decimals appear once a duration has been worked
  // out.
  EXPECT_STREQ(panel.durationText(), "0");
  EXPECT_EQ(SendMessage(panel.typeList().list(), LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(panel.typeList().Selection(), 0);
  EXPECT_FALSE(IsWindowVisible(panel.typeList().list()));
}

TEST_F(AdAnimationTest, SetValuesShowsEverythingAndSendsNothing) {
  // The arguments are start, frames, rate, type item and the upper bound for frames, in that
  // order. The bound of 60 replaces the initial 100.
  panel.SetValues(100, 20, 10, 2, 60);
  EXPECT_EQ(Text(CAdAnimation::kStart), "100");
  EXPECT_EQ(Text(CAdAnimation::kFrames), "20");
  EXPECT_EQ(Text(CAdAnimation::kRate), "10");
  EXPECT_EQ(panel.typeList().Selection(), 2);
  // 20 frames at a rate of 10 give 2.00.
  EXPECT_STREQ(panel.durationText(), "2.00");
  EXPECT_EQ(panel.Range(CAdAnimation::kFrames).max, 60);
  EXPECT_TRUE(main->commands.empty());
  AnimationValues v{};
  panel.GetValues(&v);
  EXPECT_EQ(v.start, 100);
  EXPECT_EQ(v.typeItem, 2);
  EXPECT_EQ(v.frames, 20);
  EXPECT_EQ(v.rate, 10);
  // Up to the item's frames, no further.
  panel.SetValues(100, 59, 10, 0, 60);
  // The first click goes from 59 to 60 and the second has no room left.
  Click(CAdAnimation::kFramesUp);
  Click(CAdAnimation::kFramesUp);
  EXPECT_EQ(Text(CAdAnimation::kFrames), "60");
}

TEST_F(AdAnimationTest, DurationIsFramesOverRate) {
  // 7 / 3 shows that the result is cut to two decimals, and a rate of 0 must give 0.00 instead of
  // a division by zero.
  struct Case { int frames, rate; const char* shown; } cases[] = {
      {30, 12, "2.50"}, {7, 3, "2.33"}, {1, 100, "0.01"}, {100, 1, "100.00"}, {20, 0, "0.00"}};
  for (const Case& c : cases) {
    panel.SetValues(100, c.frames, c.rate, 0, 100);
    EXPECT_STREQ(panel.durationText(), c.shown) << c.frames << "/" << c.rate;
  }
  // Typed values rebuild it too.
  panel.SetValues(100, 10, 10, 0, 100);
  // The duration follows each commit: 30 / 10 after the first and 30 / 12 = 2.50 after the second.
  Type(CAdAnimation::kFrames, "30");
  Type(CAdAnimation::kRate, "12");
  EXPECT_STREQ(panel.durationText(), "2.50");
  EXPECT_EQ(main->commands, (std::vector<Command>{{kFrames, 30}, {kRate, 12}}));
}

// This panel does not stop at the bound: a click on the up arrow at 100 changes nothing in the box
// but still sends 100.
TEST_F(AdAnimationTest, ArrowsSendTheirCommandEvenAtTheBound) {
  panel.SetValues(50, 100, 10, 0, 100);
  Click(CAdAnimation::kFramesUp);
  Click(CAdAnimation::kRateDown);
  Click(CAdAnimation::kStartUp);
  EXPECT_EQ(main->commands, (std::vector<Command>{{kFrames, 100}, {kRate, 9}, {kStart, 51}}));
  EXPECT_EQ(Text(CAdAnimation::kFrames), "100");
  // The rate arrow took 10 down to 9, and 100 / 9 is shown as 11.11.
  EXPECT_STREQ(panel.durationText(), "11.11");
}

// What is sent is the clamped value, not the typed one: 500 goes out as 100 and 0 as 1. Typing 100
// when the value is already 100 sends it again.
TEST_F(AdAnimationTest, TypedValuesAreClampedAndSentEvenWhenUnchanged) {
  panel.SetValues(100, 20, 10, 0, 100);
  Type(CAdAnimation::kRate, "500");
  Type(CAdAnimation::kRate, "100");
  Type(CAdAnimation::kStart, "0");
  EXPECT_EQ(main->commands, (std::vector<Command>{{kRate, 100}, {kRate, 100}, {kStart, 1}}));
  EXPECT_EQ(Text(CAdAnimation::kRate), "100");
  EXPECT_EQ(Text(CAdAnimation::kStart), "1");
}

TEST_F(AdAnimationTest, HeldArrowStepsFromTheThirdTickAndTheEndingClickStepsNoFurther) {
  // With no tick the closing click makes the only step, 10 to 11. Two ticks are used up by
  // waiting, and the click is swallowed, so 10 stays. From then on each tick adds one: three ticks
  // give 11, five give 13.
  struct Case { int ticks; int shown; } cases[] = {{0, 11}, {2, 10}, {3, 11}, {5, 13}};
  for (const Case& c : cases) {
    panel.SetValues(100, 10, 10, 0, 100);
    // Each round starts from 10 with an empty command list, so that the one command expected below
    // belongs to this hold.
    main->commands.clear();
    Hold(panel, panel.Id(CAdAnimation::kFramesUp), c.ticks);
    EXPECT_EQ(Text(CAdAnimation::kFrames), std::to_string(c.shown)) << c.ticks;
    // One command with what the user saw at the release.
    EXPECT_EQ(main->commands, (std::vector<Command>{{kFrames, c.shown}})) << c.ticks;
  }
}

// The open list lies over the rate and frames controls, so those edits are hidden and their arrows
// disabled. The start controls are outside it and keep working.
TEST_F(AdAnimationTest, TypeListCoversTheRateAndCountUntilAChoice) {
  panel.SetValues(100, 30, 12, 0, 100);
  Click(CAdAnimation::kTypeArrow);
  EXPECT_TRUE(IsWindowVisible(panel.typeList().list()));
  EXPECT_FALSE(IsWindowVisible(panel.Edit(CAdAnimation::kRate)));
  EXPECT_FALSE(IsWindowVisible(panel.Edit(CAdAnimation::kFrames)));
  for (int row : {CAdAnimation::kRateUp, CAdAnimation::kRateDown, CAdAnimation::kFramesUp, CAdAnimation::kFramesDown})
    EXPECT_FALSE(Usable(row));
  EXPECT_TRUE(Usable(CAdAnimation::kStartUp));
  // Moving the selection is not yet a choice; only Enter sends the type command.
  Key(VK_DOWN);
  EXPECT_TRUE(main->commands.empty());
  Key(VK_RETURN);
  EXPECT_EQ(main->commands, (std::vector<Command>{{kType, 1}}));
  EXPECT_FALSE(IsWindowVisible(panel.typeList().list()));
  EXPECT_TRUE(IsWindowVisible(panel.Edit(CAdAnimation::kRate)));
  EXPECT_TRUE(IsWindowVisible(panel.Edit(CAdAnimation::kFrames)));
  // Hiding the edits must not lose their values.
  EXPECT_EQ(Text(CAdAnimation::kFrames), "30");
  EXPECT_EQ(Text(CAdAnimation::kRate), "12");
  for (int row : {CAdAnimation::kRateUp, CAdAnimation::kRateDown, CAdAnimation::kFramesUp, CAdAnimation::kFramesDown})
    EXPECT_TRUE(Usable(row));
  AnimationValues v{};
  panel.GetValues(&v);
  EXPECT_EQ(v.typeItem, 1);
  // Esc closes without a choice; a click elsewhere closes it too.
  Click(CAdAnimation::kTypeFace);
  Key(VK_ESCAPE);
  EXPECT_FALSE(IsWindowVisible(panel.typeList().list()));
  Click(CAdAnimation::kTypeFace);
  Click(CAdAnimation::kDuration);
  EXPECT_FALSE(IsWindowVisible(panel.typeList().list()));
  EXPECT_TRUE(IsWindowVisible(panel.Edit(CAdAnimation::kRate)));
  // The list has not been cleared since Enter, so the one command left is that choice. Neither Esc
  // nor the click elsewhere added one.
  EXPECT_EQ(main->commands.size(), 1u);
}

TEST_F(AdAnimationTest, GetValuesReadsTheStoredValueAndCommitValuesCommitsTypedTextFirst) {
  panel.SetValues(80, 20, 10, 1, 100);
  // SetWindowText changes only what the box shows. GetValues must go on returning the stored 20
  // and 80 until something commits the text.
  SetWindowText(panel.Edit(CAdAnimation::kFrames), "45");
  SetWindowText(panel.Edit(CAdAnimation::kStart), "250");
  AnimationValues v{};
  panel.GetValues(&v);
  EXPECT_EQ(v.frames, 20);
  EXPECT_EQ(v.start, 80);
  EXPECT_TRUE(main->commands.empty());
  panel.CommitValues();
  // The edits are committed in the order start, rate, frames, with 250 clamped to 100 and the
  // unchanged rate sent as well. kCommit comes last, so the receiver has all the values by then.
  EXPECT_EQ(main->commands, (std::vector<Command>{{kStart, 100}, {kRate, 10}, {kFrames, 45}, {kCommit, 0}}));
  panel.GetValues(&v);
  EXPECT_EQ(v.frames, 45);
  EXPECT_EQ(v.start, 100);
  // 45 frames at a rate of 10.
  EXPECT_STREQ(panel.durationText(), "4.50");
}

// The edit and both of its arrows must switch together, or the start value could still be changed
// from the one left on.
TEST_F(AdAnimationTest, EnableStartFrameSwitchesTheStartControls) {
  panel.EnableStartFrame(FALSE);
  EXPECT_FALSE(IsWindowEnabled(panel.Edit(CAdAnimation::kStart)));
  EXPECT_FALSE(Usable(CAdAnimation::kStartUp));
  EXPECT_FALSE(Usable(CAdAnimation::kStartDown));
  panel.EnableStartFrame(TRUE);
  EXPECT_TRUE(IsWindowEnabled(panel.Edit(CAdAnimation::kStart)));
  EXPECT_TRUE(Usable(CAdAnimation::kStartUp));
  EXPECT_TRUE(Usable(CAdAnimation::kStartDown));
}

}  // namespace
