// The value rows every image-processing sub-panel shares: minus, plus and a click on the
// scroll bar move the value one step within the bar's range; the edit, the ranged value and
// the row's command follow.
#include "panels/ad_image_proc.h"
#include "panels/scroll_place.h"

// Turns the value rows into the edit rows the base panel expects. Slot n means the same row in
// values_, editRows_, edits_ and ranges_, so the order must not change.
void CImageProcPanel::DescribeRows(ChildEntry* table, int rows, const ValueRow* values, int count) {
  values_ = values;
  editRows_.clear();
  for (int slot = 0; slot < count; ++slot) {
    const ValueRow& v = values[slot];
    editRows_.push_back({v.editRow, -1, -1, v.editCommand, v.signedValues, 4, v.command, v.scrollRow});
  }
  // The address is taken only after the loop, because push_back may move the vector's storage.
  Describe(table, rows, editRows_.data(), count);
}

// Sets the stored range and the bar together, so both begin with the same step and value.
void CImageProcPanel::StartRange(int slot, const RangedValue& range, int scrollMin, int scrollMax) {
  SetRangedValue(&ranges_[static_cast<size_t>(slot)], range.step, range.max, range.min, range.value);
  PlaceScrollValue(*this, Id(values_[slot].scrollRow), scrollMin, scrollMax, range.step, range.value);
}

// Finds the row by setterId and updates range, edit and bar without sending the row's command, so
// a synced value is not echoed back. An unknown id changes nothing and still returns 1.
int CImageProcPanel::SetParameter(int id, int value, int max, int min, int step) {
  for (size_t slot = 0; slot < edits_.size(); ++slot) {
    if (values_[slot].setterId != id) continue;
    RangedValue& rv = ranges_[slot];
    SetRangedValue(&rv, step, max, min, value);
    ShowEditValue(edits_[slot], rv.value);
    PlaceScrollValue(*this, Id(values_[slot].scrollRow), min, max, step, value);
  }
  return 1;
}

// The bar is the source of the value. Only the sign of delta counts: in a range of 0 to 100, plus
// at 99 gives 100, and plus at 100 stays there but still sends the command.
void CImageProcPanel::StepRow(int slot, int delta, bool fromScroll) {
  const ValueRow& row = values_[slot];
  int scroll = Id(row.scrollRow);
  int min = 0, max = 0, page = 0, v = 0;
  GetChildScrollRange(scroll, &min, &max, &page);
  GetChildScrollValue(scroll, &v);
  // After a click on the bar its position is already the new value, so it is only read.
  if (!fromScroll) {
    if (delta < 0) {
      if (v > min) SetChildScrollValue(scroll, --v);
      else v = min;
    } else {
      if (v < max) SetChildScrollValue(scroll, ++v);
      else v = max;
    }
  }
  ShowEditValue(edits_[static_cast<size_t>(slot)], v);
  ranges_[static_cast<size_t>(slot)].value = v;
  SendParameter(row.command, v);
}

int CImageProcPanel::OnCommand(int command) {
  for (size_t slot = 0; slot < edits_.size(); ++slot) {
    const ValueRow& row = values_[slot];
    int s = static_cast<int>(slot);
    if (command == row.minusRow) return StepRow(s, -1, false), 1;
    if (command == row.plusRow) return StepRow(s, 1, false), 1;
    if (command == row.scrollRow) return StepRow(s, 0, true), 1;
    // A click on the edit row ends here and never reaches OnOtherCommand.
    if (command == row.editRow) return 1;
  }
  OnOtherCommand(command);
  return 1;
}

unsigned long CImageProcPanel::BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SHOWWINDOW) {
    if (!edits_.empty() && edits_[0]) SetFocus(edits_[0]);
    return 0;
  }
  // Panels that clear answersStatic_, as the colour panel does, return 0 here and bypass the base
  // class's answer.
  if (msg == WM_CTLCOLORSTATIC && !answersStatic_) return 0;
  return CPagePanel::BeforeProc(hwnd, msg, wParam, lParam);
}
