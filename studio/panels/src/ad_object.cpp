// The object Advance panel: set-up, setters, edits, spins and the transform command.
#include "panels/ad_object.h"

#include <cstdlib>

#include "scene/drag.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace {

ChildEntry g_adObjectTable[CAdObject::kRows] = {
    {"@1Trans", 0, -1},  {"@1Rot", 1, -1},     {"@1Scale", 2, -1},   {"Reset", 3, -1},    {"%X", 4, -1},
    {"%Y", 5, -1},       {"%Z", 6, -1},        {"#XTrans", 7, -1},   {"XTrans1", 8, -1},  {"XTrans2", 9, -1},
    {"#YTrans", 10, -1}, {"YTrans1", 11, -1},  {"YTrans2", 12, -1},  {"#ZTrans", 13, -1}, {"ZTrans1", 14, -1},
    {"ZTrans2", 15, -1}, {"#XRot", 16, -1},    {"XRot1", 17, -1},    {"XRot2", 18, -1},   {"#YRot", 19, -1},
    {"YRot1", 20, -1},   {"YRot2", 21, -1},    {"#ZRot", 22, -1},    {"ZRot1", 23, -1},   {"ZRot2", 24, -1},
    {"#XScale", 25, -1}, {"XScale1", 26, -1},  {"XScale2", 27, -1},  {"#YScale", 28, -1}, {"YScale1", 29, -1},
    {"YScale2", 30, -1}, {"#ZScale", 31, -1},  {"ZScale1", 32, -1},  {"ZScale2", 33, -1},
};

constexpr int kEdits = 9;

// The array is static so that the pointer handed to Describe stays valid after the call. Slots run
// in threes, X, Y and Z for move, then rotate, then scale, and the command id of each edit is
// kFirstEditCommand plus its slot.
const NumberEditSpec* EditSpecs() {
  static NumberEditSpec specs[kEdits];
  for (int slot = 0; slot < kEdits; ++slot)
    specs[slot] = {CAdObject::PlaceRow(slot), CAdObject::UpRow(slot), CAdObject::DownRow(slot),
                   CAdObject::kFirstEditCommand + slot, TRUE, 4, 0, -1};
  return specs;
}

const ToolTipEntry kToolTips[] = {
    {CAdObject::kTrans, 5063}, {CAdObject::kRot, 5064},   {CAdObject::kScale, 5065}, {CAdObject::kAxisX, 5319},
    {CAdObject::kAxisY, 5321}, {CAdObject::kAxisZ, 5320}, {CAdObject::kReset, 5105},
};

// Start ranges (step, max, min, value) of move, rotate and scale.
constexpr RangedValue kStartRanges[3] = {{1, 100, -100, 0}, {1, 360, 0, 0}, {1, 100, 1, 100}};


}  // namespace

// Packs the flags and the first value into one 32-bit word. Flags 0x11 with x = -5 give
// 0x0111FFFB: the mask on x keeps the sign bits of a negative value out of the flags.
WPARAM TransformWParam(int flags, int x) {
  DWORD word = (static_cast<DWORD>(0x100 | (flags & 0xFF)) << 16) | (static_cast<DWORD>(x) & 0xFFFF);
  return static_cast<WPARAM>(word);
}

// Packs y into the high word and z into the low word, 16 bits each, so y = 10 and z = -1 give
// 0x000AFFFF. A receiver has to read the halves as signed to get negative values back.
LPARAM TransformLParam(int y, int z) {
  DWORD word = ((static_cast<DWORD>(y) & 0xFFFF) << 16) | (static_cast<DWORD>(z) & 0xFFFF);
  return static_cast<LPARAM>(word);
}

CAdObject::CAdObject() {
  Describe(g_adObjectTable, kRows, EditSpecs(), kEdits);
  spinRule_ = kSpinReadsText;
}

// The mode buttons, axis buttons and value rows start disabled. EnableModes(1) opens the buttons,
// and the rows open later through mode and axis clicks.
int CAdObject::SetData() {
  SetColumn(0);
  BindChildTable();
  CreateNumberEdits();
  EnableModes(0);
  EnableAllRows(0);
  SetToolTipTexts(kToolTips, static_cast<int>(sizeof kToolTips / sizeof kToolTips[0]));
  for (int slot = 0; slot < kEdits; ++slot) {
    // Three slots share one start range: slot 7 gives 7 / 3 = 2, the scale entry, which runs from
    // 1 to 100 and starts at 100.
    const RangedValue& start = kStartRanges[slot / 3];
    SetRangedValue(&ranges_[static_cast<size_t>(slot)], start.step, start.max, start.min, start.value);
  }
  return 1;
}

// Ids outside the nine value ids are ignored.
int CAdObject::SetParameter(int id, int value, int max, int min, int step) {
  int slot = id - kFirstValueId;
  if (slot < 0 || slot >= kEdits) return 1;
  RangedValue& rv = ranges_[static_cast<size_t>(slot)];
  SetRangedValue(&rv, step, max, min, value);
  bool scale = slot >= 6;
  // A scale of zero or less is stored but not shown, so the edit keeps its previous text.
  if (!scale || rv.value > 0) ShowEditValue(edits_[static_cast<size_t>(slot)], rv.value);
  return 1;
}

bool CAdObject::IsOn(int row) {
  int on = 0;
  GetChildButtonState(Id(row), &on);
  return on != 0;
}

void CAdObject::SetOn(int row, int on) { SetChildButtonState(Id(row), on); }

// Returns the kind of the first mode button that is on, 1 for move, 2 for rotate, 3 for scale, or
// 0 when none is.
int CAdObject::PressedMode() {
  for (int kind = 1; kind <= 3; ++kind)
    if (IsOn(kTrans + kind - 1)) return kind;
  return 0;
}

int CAdObject::AxesOn() { return IsOn(kAxisX) + IsOn(kAxisY) + IsOn(kAxisZ); }

// The face of the down arrow is set after enabling and before disabling it, so keep the two orders
// as they are.
void CAdObject::EnableRow(int slot, int on) {
  EnableWindow(edits_[static_cast<size_t>(slot)], on);
  if (on) {
    EnableChild(Id(UpRow(slot)), 1);
    EnableChild(Id(DownRow(slot)), 1);
    SetChildFace(Id(DownRow(slot)), -1);
  } else {
    SetChildFace(Id(DownRow(slot)), 1);
    EnableChild(Id(UpRow(slot)), 0);
    EnableChild(Id(DownRow(slot)), 0);
  }
}

void CAdObject::EnableAllRows(int on) {
  for (int slot = 0; slot < kEdits; ++slot) EnableRow(slot, on);
}

// The reset row lies between the mode and axis rows but is a plain button with no on state to
// clear, so it is skipped.
void CAdObject::SwitchAllOff() {
  for (int row = kTrans; row <= kAxisZ; ++row)
    if (row != kReset) SetOn(row, 0);
}

// The reset button is left out and stays as it is whether or not the modes are available.
int CAdObject::EnableModes(int on) {
  for (int row = kTrans; row <= kAxisZ; ++row) {
    if (row == kReset) continue;
    SetChildFace(Id(row), on ? -1 : 1);
    EnableChild(Id(row), on ? 1 : 0);
  }
  return 1;
}

// Sends the three stored values of a kind together with flags_. The caller has to put the right
// mode bits into flags_ and commit typed text first, since neither is checked here.
int CAdObject::SendTransform(int kind) {
  if (kind < 1 || kind > 3) return 1;
  const RangedValue* v = &ranges_[static_cast<size_t>(SlotOf(kind, 0))];
  SendMessage(owner_, WM_COMMAND, TransformWParam(flags_, v[0].value), TransformLParam(v[1].value, v[2].value));
  return 1;
}

// Reads all three edits of the kind, not just the one that changed, so that the following
// SendTransform carries what is on screen. Empty text reads as 0 before it is clamped. Returns 0
// for a kind outside 1 to 3.
int CAdObject::CommitModeEdits(int kind) {
  if (kind < 1 || kind > 3) return 0;
  for (int axis = 0; axis < 3; ++axis) {
    int slot = SlotOf(kind, axis);
    char text[kNumberEditReadChars + 1] = {};
    GetWindowText(edits_[static_cast<size_t>(slot)], text, sizeof text);
    int value = std::atoi(text);
    ClampEditValue(&value, &ranges_[static_cast<size_t>(slot)], edits_[static_cast<size_t>(slot)]);
  }
  return 1;
}

int CAdObject::ApplyMode() {
  int kind = PressedMode();
  if (!kind) return 1;
  CommitModeEdits(kind);
  SendTransform(kind);
  return 1;
}

// Puts the pressed mode back after an edit in the rows of another kind: its mode bits return to
// flags_ and its values are sent again. With no mode pressed, or the same one, nothing is sent.
int CAdObject::RestoreMode(int kind) {
  int pressed = PressedMode();
  if (!pressed || pressed == kind) return 1;
  flags_ = (flags_ & 0x70) | kModeBits[pressed];
  SendTransform(pressed);
  return 1;
}

// Guarantees a mode at least one axis by switching X on. The click has to follow, because SetOn
// changes just the button, while the axis bit in flags_ is set in ClickAxis.
int CAdObject::EnsureAxis() {
  if (AxesOn()) return 1;
  SetOn(kAxisX, 1);
  ChildClick(Id(kAxisX), "%X");
  return 1;
}

int CAdObject::Reset() {
  // Set before the texts change: OnEditCommand returns at once while this flag is on, so an edit
  // command raised by the rewriting sends no transform.
  flags_ |= kFlagReset;
  for (int slot = 0; slot < kEdits; ++slot) {
    int value = slot < 6 ? 0 : 100;
    ranges_[static_cast<size_t>(slot)].value = value;
    ShowEditValue(edits_[static_cast<size_t>(slot)], value);
  }
  SwitchAllOff();
  EnableAllRows(0);
  // Drops the mode and axis bits but leaves the reset flag on after the call. ClickAxis clears it
  // again.
  flags_ = kFlagReset;
  SendMessage(owner_, WM_COMMAND, TransformWParam(kFlagReset, 0), 0);
  return 1;
}

// Ends the drag mode even when the panel has nothing switched on. Mask 0x77 tests for mode or axis
// bits, and without them no message goes out. Otherwise just the bits in 0x88 survive, and the
// owner gets zero values with them.
int CAdObject::ClearMode() {
  g_objectDragMode = 0;
  if (!(flags_ & 0x77)) return 1;
  flags_ &= 0x88;
  SwitchAllOff();
  EnableAllRows(0);
  SendMessage(owner_, WM_COMMAND, TransformWParam(flags_, 0), TransformLParam(0, 0));
  return 1;
}

// The slot gives the kind: slot 4 is 4 / 3 + 1 = 2, rotate. The typed value passed in is not used,
// because CommitModeEdits reads the texts itself. The flags name the edited kind for one message,
// and RestoreMode then returns to the pressed mode.
int CAdObject::OnEditCommand(int slot, int) {
  if (flags_ & kFlagReset) return 0;
  int kind = slot / 3 + 1;
  flags_ = (flags_ & 0x70) | kModeBits[kind];
  CommitModeEdits(kind);
  SendTransform(kind);
  RestoreMode(kind);
  return ranges_[static_cast<size_t>(slot)].value;
}

// Takes the same route as an edit's own command, using the command id from EditSpecs.
void CAdObject::ReportEditValue(int slot) {
  SendMessage(panelWindow_, WM_COMMAND, static_cast<WPARAM>(kFirstEditCommand + slot), 0);
}
