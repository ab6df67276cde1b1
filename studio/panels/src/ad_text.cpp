// The text Advance panel: set-up, setters, scales and their link, and the bevel type rules.
#include "panels/ad_text.h"

#include <algorithm>
#include <cstdlib>

namespace {

ChildEntry g_adTextTable[CAdText::kRows] = {
    {"@1Type1", 0, -1},  {"@1Type2", 1, -1},   {"@1Type3", 2, -1},   {"@1Type4", 3, -1},   {"@1Type5", 4, -1},
    {"@1Type6", 5, -1},  {"@1Type7", 6, -1},   {"@1Type8", 7, -1},   {"@1Type9", 8, -1},   {"@1Type10", 9, -1},
    {"@1Type11", 10, -1}, {"@1Type12", 11, -1}, {"#HSpin", 12, -1},   {"HSpin1", 13, -1},   {"HSpin2", 14, -1},
    {"new", 15, -1},     {"#PSpin", 16, -1},   {"PSpin1", 17, -1},   {"PSpin2", 18, -1},   {"#DSpin", 19, -1},
    {"DSpin1", 20, -1},  {"DSpin2", 21, -1},   {"mask", 22, -1},     {"|XScall", 23, -1},  {"XMin", 24, -1},
    {"XAdd", 25, -1},    {"#Xno", 26, -1},     {"|YScall", 27, -1},  {"YMin", 28, -1},     {"YAdd", 29, -1},
    {"#Yno", 30, -1},    {"reset", 31, -1},    {"%Coor", 32, -1},    {"#Connect", 33, -1}, {"#Layer1", 34, -1},
    {"#Layer2", 35, -1},
};

// Bevel, smoothness and depth have spin arrows and a parameter id. The two scales have a slider
// row instead and a parameter id of 0, because ScaleChanged chooses their command according to the
// link. The order is the slot order.
const NumberEditSpec kEdits[CAdText::kSlots] = {
    {CAdText::kHSpin, CAdText::kHSpinUp, CAdText::kHSpinDown, 121, FALSE, 4, 0x10000423, -1},
    {CAdText::kPSpin, CAdText::kPSpinUp, CAdText::kPSpinDown, 123, FALSE, 4, 0x10000424, -1},
    {CAdText::kDSpin, CAdText::kDSpinUp, CAdText::kDSpinDown, 124, FALSE, 4, 0x10000425, -1},
    {CAdText::kXno, -1, -1, 125, FALSE, 4, 0, CAdText::kXScall},
    {CAdText::kYno, -1, -1, 126, FALSE, 4, 0, CAdText::kYScall},
};

// Start ranges: step, max, min, value.
constexpr RangedValue kStartRanges[CAdText::kSlots] = {
    {1, 20, 1, 1}, {1, 5, 0, 0}, {1, 100, 1, 1}, {1, 100, 0, 0}, {1, 100, 0, 0}};

const ToolTipEntry kToolTips[] = {
    {CAdText::kXScall, 5103}, {CAdText::kYScall, 5104},  {CAdText::kReset, 5105},     {CAdText::kPSpinUp, 5091},
    {CAdText::kPSpinDown, 5091}, {CAdText::kDSpinUp, 5092}, {CAdText::kDSpinDown, 5092}, {CAdText::kHSpinUp, 5093},
    {CAdText::kHSpinDown, 5093}, {CAdText::kCoor, 5106},
};

// What a bevel type shows: the faces of "new" and "mask" and whether the bevel size and depth
// rows are in use.
struct TypeLook {
  int newFace;
  int maskFace;
  bool bevelRow;
  bool depthRow;
};

// Types count from 0, so type 1 is the second button. It has no bevel size row, types 10 and 11
// have no depth row, and the others use both.
TypeLook LookOf(int type) {
  if (type == 1) return {2, -1, false, true};
  if (type == 10 || type == 11) return {1, 1, true, false};
  return {-1, -1, true, true};
}

}  // namespace

CAdText::CAdText() { Describe(g_adTextTable, kRows, kEdits, kSlots); spinRule_ = kSpinStopsAtBound; }

int CAdText::SetData() {
  SetColumn(0);
  BindChildTable();
  for (int row : {kXScall, kYScall}) {
    SetChildScrollRange(Id(row), 50, 200, 1);
  }
  // The layer pictures start hidden and disabled. They serve as covers that ShowRow puts over a
  // row that is not in use.
  for (int row : {kLayer1, kLayer2}) {
    EnableChild(Id(row), 0);
    PictureChild(Id(row), 0);
  }
  CreateNumberEdits();
  for (int slot = 0; slot < kSlots; ++slot) {
    const RangedValue& r = kStartRanges[slot];
    SetRangedValue(&ranges_[static_cast<size_t>(slot)], r.step, r.max, r.min, r.value);
    ShowEditValue(edits_[static_cast<size_t>(slot)], r.value);
  }
  SetToolTipTexts(kToolTips, static_cast<int>(sizeof kToolTips / sizeof kToolTips[0]));
  SetChildFace(Id(kConnect), 1);
  EnableChild(Id(kNew), 0);
  EnableChild(Id(kMask), 0);
  return 1;
}

// Accepts the two scale setters and ignores other ids. Nothing is sent, and the other scale does
// not follow even when the two are linked.
int CAdText::SetParameter(int id, int value, int max, int min, int step) {
  int slot = id == kScaleXSetter ? kScaleX : id == kScaleYSetter ? kScaleY : -1;
  if (slot < 0) return 1;
  RangedValue& rv = ranges_[static_cast<size_t>(slot)];
  SetRangedValue(&rv, step, max, min, value);
  ShowEditValue(edits_[static_cast<size_t>(slot)], rv.value);
  int slider = Id(kEdits[slot].sliderRow);
  SetChildScrollRange(slider, min, max, step);
  SetChildScrollValue(slider, value);
  return 1;
}

// Takes over a layout from outside without sending anything. The values are stored as given,
// without clamping. A type outside the list is still remembered, but no button is pressed for it.
// The rows are not adapted here; ShowForType does that.
int CAdText::SetLayout(int type, int bevelSize, int smoothness, int depth) {
  currentType_ = type;
  if (type >= 0 && type <= kTypeLast) SetChildButtonState(Id(kType1 + type), 1);
  // Listed in slot order, bevel, smoothness, depth, because the loop uses the slot as the index.
  const int values[3] = {bevelSize, smoothness, depth};
  for (int slot = kBevel; slot <= kDepth; ++slot) {
    layoutCopy_[slot] = values[slot];
    ranges_[static_cast<size_t>(slot)].value = values[slot];
    ShowEditValue(edits_[static_cast<size_t>(slot)], values[slot]);
  }
  return 1;
}

namespace {

// Text that is empty or does not start with a number reads as 0.
int ReadEdit(HWND edit) {
  char text[kNumberEditReadChars + 1] = {};
  GetWindowText(edit, text, sizeof text);
  return std::atoi(text);
}

}  // namespace

// Commits every edit before filling the result, so typed text counts even if its edit never
// reported a change. A null out still commits. No parameter is sent.
int CAdText::GetLayout(TextLayout* out) {
  for (int slot : {kScaleX, kScaleY}) {
    RangedValue& rv = ranges_[static_cast<size_t>(slot)];
    // Scales are held to both bounds: with a range of 0 to 100, a typed 150 becomes 100 and a
    // typed -5 becomes 0.
    rv.value = std::max(std::min(ReadEdit(edits_[static_cast<size_t>(slot)]), rv.max), rv.min);
    ShowEditValue(edits_[static_cast<size_t>(slot)], rv.value);
    MoveSlider(slot);
  }
  // Only the maximum applies here: a 0 typed as depth is taken as it is.
  for (int slot : {kDepth, kBevel, kSmooth}) {
    RangedValue& rv = ranges_[static_cast<size_t>(slot)];
    rv.value = std::min(ReadEdit(edits_[static_cast<size_t>(slot)]), rv.max);
    layoutCopy_[slot] = rv.value;
    ShowEditValue(edits_[static_cast<size_t>(slot)], rv.value);
  }
  if (out) *out = {currentType_, layoutCopy_[kBevel], layoutCopy_[kSmooth], layoutCopy_[kDepth]};
  return 1;
}

void CAdText::ShowLayer(int row, bool show) {
  PictureChild(Id(row), show ? 1 : 0);
}

// Uses the enabled state of the edit as the record of whether the row is in use, so a repeated
// call with the same state returns early. Code that enables or disables these edits elsewhere
// would make this skip needed work. A missing edit counts as not in use.
void CAdText::ShowRow(int slot, int arrowUp, int arrowDown, int layerRow, bool show) {
  HWND edit = edits_[static_cast<size_t>(slot)];
  const bool enabled = edit && IsWindowEnabled(edit);
  if (show) {
    if (enabled) return;
    for (int row : {arrowUp, arrowDown}) {
      SetChildFace(Id(row), -1);
      EnableChild(Id(row), 1);
    }
    EnableWindow(edit, TRUE);
    ShowWindow(edit, SW_SHOW);
    ShowLayer(layerRow, false);
    return;
  }
  if (!enabled) return;
  for (int row : {arrowUp, arrowDown}) {
    SetChildFace(Id(row), 1);
    EnableChild(Id(row), 0);
  }
  EnableWindow(edit, FALSE);
  ShowWindow(edit, SW_HIDE);
  // Hidden first, so that showing it repaints over the row.
  ShowLayer(layerRow, false);
  ShowLayer(layerRow, true);
}

int CAdText::ShowForType(int type) {
  if (type < 0 || type > kTypeLast) return 1;
  const TypeLook look = LookOf(type);
  SetChildFace(Id(kNew), look.newFace);
  SetChildFace(Id(kMask), look.maskFace);
  ShowRow(kBevel, kHSpinUp, kHSpinDown, kLayer1, look.bevelRow);
  ShowRow(kDepth, kDSpinUp, kDSpinDown, kLayer2, look.depthRow);
  // ShowRow returns early for a row that is already in use and then leaves its cover alone, so
  // both covers are taken off here in any case.
  if (look.bevelRow && look.depthRow) {
    ShowLayer(kLayer1, false);
    ShowLayer(kLayer2, false);
  }
  return 1;
}

int CAdText::SliderValue(int row) {
  int value = 0;
  GetChildScrollValue(Id(row), &value);
  return value;
}

// Brings slider, stored value and edit text to one value without sending it, so the caller decides
// which command goes out.
void CAdText::FollowScale(int slot, int value) {
  SetChildScrollValue(Id(kEdits[slot].sliderRow), value);
  ranges_[static_cast<size_t>(slot)].value = value;
  ShowEditValue(edits_[static_cast<size_t>(slot)], value);
}

// With the link on, the other scale is moved too and a single combined command is sent. If X
// becomes 120, Y also shows 120 and kScaleBothCommand carries 120 once.
void CAdText::ScaleChanged(int slot, int value) {
  FollowScale(slot, value);
  if (linked_) {
    FollowScale(slot == kScaleX ? kScaleY : kScaleX, value);
    SendParameter(kScaleBothCommand, value);
  } else {
    SendParameter(slot == kScaleX ? kScaleXCommand : kScaleYCommand, value);
  }
}

// Just the sign of delta counts: a negative one steps down by 1, any other steps up by 1. The
// bounds come from the slider, so at a maximum of 200 a step up stays at 200 and is sent again.
void CAdText::StepScale(int slot, int delta) {
  const int slider = Id(kEdits[slot].sliderRow);
  int min = 0, max = 0, page = 0;
  GetChildScrollRange(slider, &min, &max, &page);
  const int value = SliderValue(kEdits[slot].sliderRow);
  ScaleChanged(slot, delta < 0 ? (value > min ? value - 1 : min) : (value < max ? value + 1 : max));
}

int CAdText::OnCommand(int row) {
  if (row >= kType1 && row <= kTypeLast) {
    // The row number of a type button is used directly as the type, so the type buttons have to
    // stay the first rows of the table.
    currentType_ = row;
    SendParameter(kTypeCommand, row);
    ShowForType(row);
    return 1;
  }
  switch (row) {
    case kXScall: ScaleChanged(kScaleX, SliderValue(kXScall)); break;
    case kYScall: ScaleChanged(kScaleY, SliderValue(kYScall)); break;
    case kXMin: StepScale(kScaleX, -1); break;
    case kXAdd: StepScale(kScaleX, 1); break;
    case kYMin: StepScale(kScaleY, -1); break;
    case kYAdd: StepScale(kScaleY, 1); break;
    // Changes no value in the panel itself; the request is just passed on.
    case kReset: SendParameter(kResetCommand, 0); break;
    case kCoor: {
      int on = 0;
      GetChildButtonState(Id(kCoor), &on);
      linked_ = on ? 1 : 0;
      if (!linked_) {
        SetChildFace(Id(kConnect), 1);
        break;
      }
      // Switching the link on makes Y follow X. With X at 120 and Y at 80, Y moves to 120 and just
      // the Y command is sent, since X did not change. Equal scales send nothing.
      const int x = SliderValue(kXScall);
      if (x != SliderValue(kYScall)) {
        FollowScale(kScaleY, x);
        SendParameter(kScaleYCommand, x);
      }
      SetChildFace(Id(kConnect), -1);
      break;
    }
    default: break;
  }
  return 1;
}

// Handles the scales here, because their edits may have to move each other, and leaves the first
// three slots to the base class. The returned number is the stored one, which can differ from the
// typed one after clamping.
int CAdText::OnEditCommand(int slot, int typed) {
  RangedValue& rv = ranges_[static_cast<size_t>(slot)];
  // An unchanged number stops here, so it causes no second command.
  if (typed == rv.value) return rv.value;
  if (slot < kScaleX) return CPagePanel::OnEditCommand(slot, typed);
  ClampEditValue(&typed, &rv, edits_[static_cast<size_t>(slot)]);
  ScaleChanged(slot, rv.value);
  return rv.value;
}
