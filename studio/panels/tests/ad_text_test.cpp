// The text Advance panel on its skin: type rules, linked scales, spins, typed values, and the
// layout read back for a new text model.
#include <gtest/gtest.h>

#include <string>

#include "panels/ad_text.h"
#include "panels/number_edit.h"
#include "support/panel_fixture.h"

namespace {

using T = CAdText;

// A click, a held arrow or Enter changes the panel's stored value, box and slider, and reports to
// main. SetParameter, SetLayout and GetLayout send nothing, so tests use them to prepare values
// and then compare the exact list of commands.
class AdTextTest : public PanelFixture {
 protected:
  void SetUp() override { ASSERT_NE(Open(panel, "Advance3.cnt"), nullptr); }
  void TearDown() override {
    panel.Close();
    FreeNumberEditRegistry();
  }
  void Click(int row) { ClickOn(panel, panel.Id(row)); }
  std::string Text(int slot) {
    char text[16] = {};
    GetWindowText(panel.Edit(slot), text, sizeof text);
    return text;
  }
  int Slider(int row) {
    // Stays 0 if the panel writes no value.
    int v = 0;
    panel.GetChildScrollValue(panel.Id(row), &v);
    return v;
  }
  // Types `value` into edit `slot` and commits it with Enter.
  void Type(int slot, const char* value) {
    // Changing the text alone commits nothing; it takes the Enter below.
    SetWindowText(panel.Edit(slot), value);
    SetFocus(panel.Edit(slot));
    SendMessage(panel.Edit(slot), WM_CHAR, 13, 0);
    Pump();
  }
  // Needs both states, because a hidden row and a disabled one equally count as not shown.
  bool RowShown(int slot) { return IsWindowEnabled(panel.Edit(slot)) && IsWindowVisible(panel.Edit(slot)); }
  bool LayerShown(int row) {
    HWND picture = panel.GetChildImageHWND(panel.Id(row));
    // A layer without a picture window counts as hidden.
    return picture && IsWindowVisible(picture);
  }
  std::vector<Command> Sent() { return main->commands; }

  CAdText panel;
};

TEST_F(AdTextTest, SkinHoldsEveryChildTheTableNames) {
  // A negative id means the child was not found in the skin; the row's name is printed to tell
  // which.
  for (int row = 0; row < T::kRows; ++row) EXPECT_GE(panel.Id(row), 0) << panel.RowName(row);
  EXPECT_EQ(panel.Range(T::kBevel).max, 20);
  EXPECT_EQ(panel.Range(T::kBevel).value, 1);
  EXPECT_EQ(panel.Range(T::kSmooth).max, 5);
  EXPECT_EQ(panel.Range(T::kDepth).max, 100);
  EXPECT_EQ(Text(T::kDepth), "1");
  EXPECT_FALSE(LayerShown(T::kLayer1));
  EXPECT_FALSE(LayerShown(T::kLayer2));
}

TEST_F(AdTextTest, LinkedSliderMovesBothAndSendsOneBothCommand) {
  // Both scales start equal, so linking them has no difference to even out.
  panel.SetParameter(T::kScaleXSetter, 100, 300, 50, 5);
  panel.SetParameter(T::kScaleYSetter, 100, 300, 50, 5);
  Click(T::kCoor);
  // Drops anything the link click sent, leaving only what the slider causes.
  main->commands.clear();
  Click(T::kXScall);  // a click on the track moves the slider
  const int x = Slider(T::kXScall);
  // If the click left the slider at 100, the checks below would pass without any movement.
  EXPECT_NE(x, 100);
  EXPECT_EQ(Slider(T::kYScall), x);
  EXPECT_EQ(Text(T::kScaleX), std::to_string(x));
  EXPECT_EQ(Text(T::kScaleY), std::to_string(x));
  int both = 0;
  for (const Command& c : Sent()) both += c.wParam == static_cast<WPARAM>(T::kScaleBothCommand) && c.lParam == x;
  EXPECT_EQ(both, 1);
  // Together with the count above, this rules out separate horizontal and vertical commands beside
  // the joint one.
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(AdTextTest, LinkingEvensTheVerticalScaleToTheHorizontal) {
  panel.SetParameter(T::kScaleXSetter, 100, 300, 50, 5);
  panel.SetParameter(T::kScaleYSetter, 150, 300, 50, 5);
  Click(T::kCoor);
  EXPECT_EQ(panel.linked(), 1);
  // The vertical 150 is brought to the horizontal 100, and just the vertical scale is reported
  // because the horizontal did not change.
  EXPECT_EQ(Sent(), (std::vector<Command>{{static_cast<WPARAM>(T::kScaleYCommand), 100}}));
  EXPECT_EQ(Slider(T::kYScall), 100);
  EXPECT_EQ(Text(T::kScaleY), "100");
  Click(T::kCoor);
  EXPECT_EQ(panel.linked(), 0);
}

TEST_F(AdTextTest, PlusAtTheSliderMaximumSendsTheMaximumAgain) {
  panel.SetParameter(T::kScaleXSetter, 300, 300, 50, 5);
  Click(T::kXAdd);
  Click(T::kXMin);
  // At 300 the plus button has no room but still sends 300; minus then sends 299. The buttons move
  // by 1, not by the 5 given to SetParameter.
  EXPECT_EQ(Sent(), (std::vector<Command>{{static_cast<WPARAM>(T::kScaleXCommand), 300},
                                          {static_cast<WPARAM>(T::kScaleXCommand), 299}}));
}

TEST_F(AdTextTest, ArrowsStepWithinRangeAndSendNothingAtTheBound) {
  // The arguments are profile, bevel, smoothness and depth. Bevel 20 and smoothness 0 sit at their
  // bounds, so those two arrows have nothing to report, while depth can go from 5 to 6.
  panel.SetLayout(0, 20, 0, 5);
  Click(T::kHSpinUp);   // bevel at its maximum
  Click(T::kPSpinDown); // smoothness at its minimum
  EXPECT_TRUE(Sent().empty());
  Click(T::kDSpinUp);
  EXPECT_EQ(Sent(), (std::vector<Command>{{0x10000425, 6}}));
  EXPECT_EQ(Text(T::kDepth), "6");
}

TEST_F(AdTextTest, HeldArrowRepeatsAndReportsOnceOnRelease) {
  panel.SetLayout(0, 1, 0, 5);
  Hold(panel, panel.Id(T::kDSpinUp), 6);
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].wParam, static_cast<WPARAM>(0x10000425));
  // The number of repeats is not fixed here, so the value must only have grown and match what the
  // panel stored.
  EXPECT_GT(Sent()[0].lParam, 5);
  EXPECT_EQ(Sent()[0].lParam, panel.Range(T::kDepth).value);
}

TEST_F(AdTextTest, TypedValuesCommitOnceAndClamp) {
  panel.SetLayout(0, 4, 2, 10);
  Type(T::kBevel, "4");  // the stored value: nothing
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Text(T::kBevel), "4");
  // 99 is above the bevel maximum of 20, so 20 is both sent and written back into the box.
  Type(T::kBevel, "99");
  EXPECT_EQ(Sent(), (std::vector<Command>{{0x10000423, 20}}));
  EXPECT_EQ(Text(T::kBevel), "20");
  main->commands.clear();
  panel.SetParameter(T::kScaleXSetter, 100, 300, 50, 5);
  panel.SetParameter(T::kScaleYSetter, 100, 300, 50, 5);
  Click(T::kCoor);
  main->commands.clear();
  Type(T::kScaleY, "180");
  // While the scales are linked, typing in the vertical box sends one joint command, and the
  // horizontal box and slider follow.
  EXPECT_EQ(Sent(), (std::vector<Command>{{static_cast<WPARAM>(T::kScaleBothCommand), 180}}));
  EXPECT_EQ(Slider(T::kXScall), 180);
  EXPECT_EQ(Text(T::kScaleX), "180");
}

// A type's number is its offset from kType1. Type 1 hides the bevel row under layer 1, type 10
// hides depth and shows layer 2, and type 4 brings both rows back. The clicks run in sequence, so
// each must also undo what the one before hid.
TEST_F(AdTextTest, BevelTypesShowAndHideTheirRows) {
  Click(T::kType1 + 1);
  EXPECT_EQ(Sent(), (std::vector<Command>{{static_cast<WPARAM>(T::kTypeCommand), 1}}));
  EXPECT_FALSE(RowShown(T::kBevel));
  EXPECT_TRUE(LayerShown(T::kLayer1));
  EXPECT_TRUE(RowShown(T::kDepth));
  Click(T::kType1 + 10);
  EXPECT_TRUE(RowShown(T::kBevel));
  EXPECT_FALSE(LayerShown(T::kLayer1));
  EXPECT_FALSE(RowShown(T::kDepth));
  EXPECT_TRUE(LayerShown(T::kLayer2));
  Click(T::kType1 + 4);
  EXPECT_TRUE(RowShown(T::kBevel));
  EXPECT_TRUE(RowShown(T::kDepth));
  EXPECT_FALSE(LayerShown(T::kLayer1));
  EXPECT_FALSE(LayerShown(T::kLayer2));
  EXPECT_EQ(panel.currentType(), 4);
  panel.ShowForType(12);  // above 11: nothing
  EXPECT_TRUE(RowShown(T::kDepth));
}

TEST_F(AdTextTest, SetLayoutShowsValuesUnclampedWithoutSendingOrHiding) {
  // 40 and 250 exceed the maxima of 20 and 100 on purpose, and profile 1 is a type whose click
  // would hide the bevel row.
  panel.SetLayout(1, 40, 3, 250);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Text(T::kBevel), "40");
  EXPECT_EQ(Text(T::kDepth), "250");
  EXPECT_TRUE(RowShown(T::kBevel));  // the rules run on a click only
  int on = 0;
  panel.GetChildButtonState(panel.Id(T::kType1 + 1), &on);
  EXPECT_EQ(on, 1);
}

TEST_F(AdTextTest, GetLayoutAppliesOnlyTheMaximumToTheShapeValues) {
  panel.SetLayout(7, 4, 2, 10);
  panel.SetParameter(T::kScaleXSetter, 100, 300, 50, 5);
  // These texts are not committed, so GetLayout has to read the boxes themselves.
  SetWindowText(panel.Edit(T::kDepth), "0");
  SetWindowText(panel.Edit(T::kSmooth), "9");
  SetWindowText(panel.Edit(T::kScaleX), "20");
  TextLayout layout{};
  panel.GetLayout(&layout);
  EXPECT_EQ(layout.profile, 7);
  EXPECT_EQ(layout.bevel, 4);
  EXPECT_EQ(layout.smoothness, 5);
  // Smoothness 9 was cut to its maximum 5, but a low depth passes through unchanged.
  EXPECT_EQ(layout.depth, 0);
  // 20 is below the minimum of 50, so the box and slider are corrected as well.
  EXPECT_EQ(Text(T::kScaleX), "50");  // scales clamp both ways
  EXPECT_EQ(Slider(T::kXScall), 50);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(AdTextTest, ResetSendsTheResetCommand) {
  Click(T::kReset);
  EXPECT_EQ(Sent(), (std::vector<Command>{{static_cast<WPARAM>(T::kResetCommand), 0}}));
}

}  // namespace
