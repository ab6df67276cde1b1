// The frame range of the BMP and JPG option panels: the three range radios, the start and end
// boxes with their arrows, and the commit before Export and Estimate.
#include "panels/ad_export.h"

namespace {

constexpr int kRangeChars = 4;

}  // namespace

CExportRangeOptions::CExportRangeOptions(const RangeLayout& layout, ChildEntry* table, int rows, int firstEditCommand)
    : CExportOptions(layout.estimatePicture), layout_(layout) {
  // Each box's two arrows are the rows right after it. The seventh field, which holds the range
  // command in the GIF panel's table, is 0 because OnEditCommand sends the layout's command
  // itself. With a first edit command of 165 the boxes use 165 and 166.
  rangeEdits_[0] = {layout.startPlace, layout.startPlace + 1, layout.startPlace + 2, firstEditCommand, FALSE,
                    kRangeChars, 0, -1};
  rangeEdits_[1] = {layout.endPlace, layout.endPlace + 1, layout.endPlace + 2, firstEditCommand + 1, FALSE,
                    kRangeChars, 0, -1};
  Describe(table, rows, rangeEdits_, 2);
  // An arrow at its bound does nothing at all.
  spinRule_ = kSpinStopsAtBound;
}

// Derived panels bind the child table before they call this. The middle radio is set without a
// click, and the boxes start disabled to match it.
int CExportRangeOptions::SetData() {
  CreateNumberEdits();
  SetEstimateText("0");
  const ToolTipEntry tips[] = {{layout_.exportRow, 5153}};
  SetToolTipTexts(tips, 1);
  for (RangedValue& rv : ranges_) SetRangedValue(&rv, 1, 100, 0, 0);
  EnableRange(0);
  SetOn(layout_.firstRangeRow + 1, 1);
  return 1;
}

int CExportRangeOptions::SetParameter(int id, int value, int max, int min, int step) {
  // An id that is neither setter is ignored.
  int slot = id == layout_.startSetter ? 0 : id == layout_.endSetter ? 1 : -1;
  if (slot < 0) return 1;
  SetRangedValue(&ranges_[static_cast<size_t>(slot)], step, max, min, value);
  ShowEditValue(edits_[static_cast<size_t>(slot)], ranges_[static_cast<size_t>(slot)].value);
  return 1;
}

void CExportRangeOptions::EnableRange(int on) {
  for (int row : {layout_.startPlace + 1, layout_.startPlace + 2, layout_.endPlace + 1, layout_.endPlace + 2})
    EnableChild(Id(row), on);
  for (HWND edit : edits_) EnableWindow(edit, on);
}

void CExportRangeOptions::CommitTypedRange() {
  // The boxes count only while the third radio is on.
  if (IsOn(layout_.firstRangeRow + 2)) CommitRangeBoxes(layout_.startCommand, layout_.endCommand);
}

int CExportRangeOptions::OnCommand(int row) {
  if (row == layout_.exportRow) {
    CommitTypedRange();
    SendParameter(layout_.exportCommand, 0);
  } else if (row == layout_.estimateRow) {
    CommitTypedRange();
    ShowEstimate(1);
    SendParameter(layout_.estimateCommand, 0);
  } else if (row >= layout_.firstRangeRow && row <= layout_.firstRangeRow + 2) {
    // Counted from 1: the third radio gives 3, the choice that uses the boxes.
    int choice = row - layout_.firstRangeRow + 1;
    ShowEstimate(0);
    EnableRange(choice == 3);
    if (choice == 3) {
      // Both bounds go out before the range choice itself.
      SendParameter(layout_.endCommand, ranges_[1].value);
      SendParameter(layout_.startCommand, ranges_[0].value);
    }
    SendParameter(layout_.rangeCommand, choice);
  }
  return 1;
}

// A typed value is clamped and always reported, also when it did not change.
int CExportRangeOptions::OnEditCommand(int slot, int typed) {
  RangedValue& rv = ranges_[static_cast<size_t>(slot)];
  ClampEditValue(&typed, &rv, edits_[static_cast<size_t>(slot)]);
  SendParameter(slot == 0 ? layout_.startCommand : layout_.endCommand, rv.value);
  return rv.value;
}

void CExportRangeOptions::ReportEditValue(int slot) {
  // A changed bound makes the estimate out of date, so it is hidden before the base reports the
  // value.
  ShowEstimate(0);
  CPagePanel::ReportEditValue(slot);
}

// The middle radio is clicked only if it is off, so a range already at its default sends no
// command. The click also disables the boxes, through OnCommand.
void CExportRangeOptions::ResetRange() {
  SetOn(layout_.firstRangeRow, 0);
  SetOn(layout_.firstRangeRow + 2, 0);
  if (!IsOn(layout_.firstRangeRow + 1)) ClickRow(layout_.firstRangeRow + 1, 1);
}
