// Push buttons, face children, radio rings and toggles under injected mouse input.
#include <platform/shell.h>

#include "child_test_base.h"

namespace {

using namespace child_test;

class ChildButtons : public ChildTest {};

TEST_F(ChildButtons, PushButtonLooksThroughHoverPressAndRelease) {
  ChildContent content;
  Load(content);
  content.SetChildSecondState(kOk, 2);
  // Right after loading the face is -1: nothing of its own when idle, cell 0 under the mouse.
  EXPECT_EQ(Look(content, kOk), CLR_INVALID);
  MoveTo(At(content, kOk));
  EXPECT_EQ(Look(content, kOk), CellOf(content, kOk, 0));
  Button(true);
  EXPECT_EQ(content.Child(kOk).state, CNT_STATE_HOVER | CNT_STATE_PRESSED);
  EXPECT_EQ(Look(content, kOk), CLR_INVALID);
  EXPECT_EQ(Look(content, kOkState), CellOf(content, kOkState, 2));
  Button(false);
  EXPECT_EQ(Look(content, kOkState), CLR_INVALID);
  EXPECT_EQ(Look(content, kOk), CellOf(content, kOk, 0));
  const std::vector<std::string> expected = {"MoveIn 0", "MouseDown1 0", "MouseUp1 0", "Click 0"};
  EXPECT_EQ(content.log, expected);
}

TEST_F(ChildButtons, FaceCellsFollowTheColumnCount) {
  ChildContent content;
  Load(content);
  content.SetColumn(4);
  content.SetChildFace(kOk, 3);
  // Cell 3 of four columns lies three cells right; cell 4 one row down.
  EXPECT_EQ(Look(content, kOk), CellColour(3, 0));
  MoveTo(At(content, kOk));
  EXPECT_EQ(Look(content, kOk), CellColour(0, 1));
  content.SetColumn(1);
  MoveTo({300, 300});
  content.EnterChild(kOk, 0);
  content.SetChildFace(kOk, -1);
  EXPECT_EQ(Look(content, kOk), CLR_INVALID);
  // A face child with face -1 shows cell 0 and hides while on.
  EXPECT_EQ(Look(content, kFace), CellOf(content, kFace, 0));
  content.SetChildButtonState(kFace, 1);
  EXPECT_EQ(Look(content, kFace), CLR_INVALID);
}

TEST_F(ChildButtons, ReleaseOutsideGivesNoClick) {
  ChildContent content;
  Load(content);
  MoveTo(At(content, kOk));
  Button(true);
  MoveTo({300, 300});
  Button(false);
  EXPECT_FALSE(content.Logged("Click 0"));
  EXPECT_TRUE(content.Logged("MouseUp1 0"));
  EXPECT_EQ(content.Child(kOk).state & CNT_STATE_PRESSED, 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ChildButtons, RefusedMouseDownSuppressesPressAndClick) {
  ChildContent content;
  content.refuseMouseDown = kOk;
  Load(content);
  ClickAt(At(content, kOk));
  EXPECT_TRUE(content.Logged("MouseUp1 0"));
  EXPECT_FALSE(content.Logged("Click 0"));
  EXPECT_EQ(content.Child(kOk).state & CNT_STATE_PRESSED, 0);
}

TEST_F(ChildButtons, RefusedMoveInKeepsTheIdleLook) {
  ChildContent content;
  content.refuseMoveIn = kOk;
  Load(content);
  MoveTo(At(content, kOk));
  EXPECT_TRUE(content.Logged("MoveIn 0"));
  EXPECT_EQ(content.Child(kOk).state, 0);
  EXPECT_EQ(Look(content, kOk), CLR_INVALID);
}

TEST_F(ChildButtons, DoubleClickIsClickThenDoubleClick) {
  ChildContent content;
  Load(content);
  MoveTo(At(content, kOk));
  for (bool down : {true, false, true, false}) Button(down);
  std::vector<std::string> expected = {"MoveIn 0", "MouseDown1 0", "MouseUp1 0", "Click 0", "DblClick 0",
                                       "MouseUp1 0"};
  EXPECT_EQ(content.log, expected);
}

TEST_F(ChildButtons, RightButtonReportsButtonTwoOnly) {
  ChildContent content;
  Load(content);
  MoveTo(At(content, kToggle));
  PlatformInjectMouseButton(2, TRUE);
  Pump();
  PlatformInjectMouseButton(2, FALSE);
  Pump();
  const std::vector<std::string> expected = {"MoveIn 8", "MouseDown2 8", "MouseUp2 8"};
  EXPECT_EQ(content.log, expected);
  EXPECT_EQ(content.Child(kToggle).state, CNT_STATE_HOVER);
}

TEST_F(ChildButtons, RadioRingKeepsOneMemberOn) {
  ChildContent content;
  Load(content);
  auto on = [&](int i) {
    int value = -1;
    content.GetChildButtonState(i, &value);
    return value;
  };
  struct Step {
    int pressed;
    int a, b, c;
  } steps[] = {{kRadioB, 0, 1, 0}, {kRadioA, 1, 0, 0}, {kRadioA, 1, 0, 0}, {kRadioC, 0, 0, 1}};
  for (const Step& step : steps) {
    ClickAt(At(content, step.pressed));
    EXPECT_EQ(on(kRadioA), step.a) << step.pressed;
    EXPECT_EQ(on(kRadioB), step.b) << step.pressed;
    EXPECT_EQ(on(kRadioC), step.c) << step.pressed;
  }
  // The on look is the state image's cell 0; the others' state images hide.
  EXPECT_EQ(Look(content, kRadioCState), CellOf(content, kRadioCState, 0));
  EXPECT_EQ(Look(content, kRadioAState), CLR_INVALID);
  content.SetChildButtonState(kRadioA, 1);
  EXPECT_EQ(on(kRadioA), 1);
  EXPECT_EQ(on(kRadioC), 0);
  EXPECT_EQ(Look(content, kRadioCState), CLR_INVALID);
  EXPECT_EQ(Look(content, kRadioAState), CellOf(content, kRadioAState, 0));
}

TEST_F(ChildButtons, ToggleFlipsOnEachClickOnly) {
  ChildContent content;
  Load(content);
  int on = -1;
  ClickAt(At(content, kToggle));
  content.GetChildButtonState(kToggle, &on);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(Look(content, kToggleState), CellOf(content, kToggleState, 0));
  // Pressed and released outside: no change.
  MoveTo(At(content, kToggle));
  Button(true);
  MoveTo({300, 300});
  Button(false);
  content.GetChildButtonState(kToggle, &on);
  EXPECT_EQ(on, 1);
  ClickAt(At(content, kToggle));
  content.GetChildButtonState(kToggle, &on);
  EXPECT_EQ(on, 0);
  EXPECT_EQ(Look(content, kToggleState), CLR_INVALID);
  EXPECT_EQ(std::count(content.log.begin(), content.log.end(), "Click 8"), 2) << ::testing::PrintToString(content.log);
}

TEST_F(ChildButtons, KeysAndDropsReachTheChild) {
  ChildContent content;
  Load(content);
  SetFocus(content.Child(kOk).hitWnd);
  PlatformInjectKey('A', TRUE);
  PlatformInjectKey('A', FALSE);
  Pump();
  EXPECT_TRUE(content.Logged("Key 65 0")) << ::testing::PrintToString(content.log);
  DragAcceptFiles(content.Child(kFace).hitWnd, TRUE);
  const char* files[] = {"/tmp/one.bmp", "/tmp/two.bmp"};
  POINT p = At(content, kFace);
  ASSERT_TRUE(PlatformInjectDropFiles(p.x, p.y, files, 2));
  Pump();
  EXPECT_TRUE(content.Logged("Drop 2 one.bmp 15")) << ::testing::PrintToString(content.log);
}

TEST_F(ChildButtons, SimulatedClicksChangeLooksWithoutNotifying) {
  ChildContent content;
  Load(content);
  // A simulated release still asks whether the pointer is over the child.
  PlatformInjectMouseMove(At(content, kToggle).x, At(content, kToggle).y);
  EXPECT_EQ(content.ClickChild(kToggle, 1), 1);
  EXPECT_EQ(content.ClickChild(kToggle, 0), 1);
  int on = 0;
  content.GetChildButtonState(kToggle, &on);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(content.EnterChild(kOk, 1), 1);
  EXPECT_EQ(content.Child(kOk).state, CNT_STATE_HOVER);
  EXPECT_EQ(content.EnterChild(kOk, 0), 1);
  EXPECT_EQ(content.Child(kOk).state, 0);
  EXPECT_TRUE(content.log.empty()) << ::testing::PrintToString(content.log);
  EXPECT_EQ(ChildContent::Tracked(), nullptr);
  EXPECT_EQ(content.ClickChild(kData, 1), 0);
}

}  // namespace
