// The object Advance panel's mode buttons, axis toggles and reset button.
#include "panels/ad_object.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

int CAdObject::OnCommand(int commandIndex) {
  if (commandIndex >= kTrans && commandIndex <= kScale) ClickMode(commandIndex - kTrans + 1);
  else if (commandIndex >= kAxisX && commandIndex <= kAxisZ) ClickAxis(commandIndex - kAxisX);
  else if (commandIndex == kReset) {
    Reset();
    if (g_pMainFrame && g_pMainFrame->sceneLoaded) {
      g_pMainFrame->Press(FC_SUR, 1);
      g_pMainFrame->mouseMode = 1;
    }
  }
  return 1;
}

// Switches the mode in flags_, opens the rows of the axes that are on and closes the rows of the
// other two kinds.
void CAdObject::ClickMode(int kind) {
  flags_ = (flags_ & 0x70) | kModeBits[kind];
  SendParameter(kObjectModeCommand, kind);
  // Three axes can be on after scaling, but move and rotate take at most two. All three are
  // dropped here, and EnsureAxis below turns X back on.
  if (kind != 3 && AxesOn() == 3) {
    SetOn(kAxisX, 0);
    SetOn(kAxisY, 0);
    SetOn(kAxisZ, 0);
    flags_ &= 0x0F;
  } else {
    for (int axis = 0; axis < 3; ++axis) EnableRow(SlotOf(kind, axis), (flags_ & kAxisBits[axis]) != 0);
  }
  for (int other = 1; other <= 3; ++other)
    if (other != kind)
      for (int axis = 0; axis < 3; ++axis) EnableRow(SlotOf(other, axis), 0);
  // Move gets its axis before the test, so a first click can send at once. Rotate and scale send
  // here just when an axis was already on.
  if (kind == 1) {
    EnsureAxis();
    if (AxesOn()) SendTransform(1);
  } else {
    if (AxesOn()) SendTransform(kind);
    EnsureAxis();
  }
}

void CAdObject::ClickAxis(int axis) {
  flags_ &= ~kFlagReset;
  const int row = kAxisX + axis;
  // The clicked button already has its new state here, so a count of 3 means this click added the
  // third axis.
  if (!IsOn(kScale) && AxesOn() == 3) {
    // Move and rotate work on at most two axes: the third one clicked stays alone.
    for (int other = 0; other < 3; ++other)
      if (other != axis) SetOn(kAxisX + other, 0);
    ChildClick(Id(row), RowName(row));
    int pressed = PressedMode();
    for (int other = 0; other < 3; ++other) {
      if (other == axis) continue;
      if (pressed) EnableRow(SlotOf(pressed, other), 0);
      flags_ &= ~kAxisBits[other];
    }
  } else if (IsOn(row)) {
    flags_ |= kAxisBits[axis];
    // Goes through all three kinds so that the axis row opens for the active mode and closes for
    // the others.
    for (int kind = 1; kind <= 3; ++kind) EnableRow(SlotOf(kind, axis), (flags_ & kModeBits[kind]) != 0);
  } else {
    flags_ &= ~kAxisBits[axis];
    for (int kind = 1; kind <= 3; ++kind) EnableRow(SlotOf(kind, axis), 0);
  }
  for (int kind = 1; kind <= 3; ++kind)
    if (IsOn(kTrans + kind - 1)) SendTransform(kind);
}
