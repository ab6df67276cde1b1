// Spin arrows: a click steps once; a held arrow steps on every tick of timer 1 after the
// panel's waiting ticks (two by default), sends nothing per tick and reports the final value
// once on release; the click that follows that release is swallowed.
#include "panels/page_panel.h"

#include <cstdlib>

namespace {

int SpinCode(int slot, int direction) { return slot * 2 + direction; }
int SlotOf(int code) { return (code - 1) / 2; }
int DirectionOf(int code) { return (code - 1) % 2 + 1; }

}  // namespace

int CPagePanel::ArrowSlot(int commandIndex, int* direction) const {
  if (commandIndex < 0) return -1;
  for (size_t slot = 0; slot < edits_.size(); ++slot) {
    if (editSpecs_[slot].upRow == commandIndex) {
      *direction = 1;
      return static_cast<int>(slot);
    }
    if (editSpecs_[slot].downRow == commandIndex) {
      *direction = 2;
      return static_cast<int>(slot);
    }
  }
  return -1;
}

void CPagePanel::SpinClick(int slot, int direction) {
  if (tickCount_ > 1) {
    tickCount_ = 0;
    return;
  }
  RangedValue& rv = ranges_[static_cast<size_t>(slot)];
  HWND& edit = edits_[static_cast<size_t>(slot)];
  if (spinRule_ & kSpinReadsText) {
    char text[33] = {};
    GetWindowText(edit, text, sizeof text);
    if (text[0]) rv.value = std::atoi(text);
  }
  if ((spinRule_ & kSpinStopsAtBound) && rv.value == (direction == 1 ? rv.max : rv.min)) return;
  StepEditValue(&edit, &rv, direction);
  ReportEditValue(slot);
}

void CPagePanel::SpinPress(int slot, int direction) {
  spinCode_ = SpinCode(slot, direction);
  SetTimer(panelWindow_, kSpinTimerId, kSpinInterval, nullptr);
  repeating_ = 1;
  tickCount_ = 0;
}

void CPagePanel::SpinTick() {
  if (tickCount_ < spinSkipTicks_) {
    ++tickCount_;
    return;
  }
  int slot = SlotOf(spinCode_);
  StepEditValue(&edits_[static_cast<size_t>(slot)], &ranges_[static_cast<size_t>(slot)], DirectionOf(spinCode_));
}

void CPagePanel::SpinRelease() {
  if (repeating_ && tickCount_ > 1) ReportEditValue(SlotOf(spinCode_));
  KillTimer(panelWindow_, kSpinTimerId);
  repeating_ = 0;
  spinCode_ = 0;
}
