// The animation Advance panel: set-up, the type list, the edits' commits and the duration.
#include "panels/ad_animation.h"
#include "panels/panel_caption.h"

#include <cstdio>
#include <cstring>

#include "resources/string_ids.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

// Keeps three ranged numbers in step with their edits, a three-item type list and a duration text.
// Arrow clicks go to SpinClick and typed numbers to OnEditCommand, which stores them and passes
// them on with SendParameter; SetValues works the other way and brings outside values into the
// edits, the list and the ranges. The open list lies over the rate and frame controls, so opening
// it puts them out of use and closing it brings them back. SetData has to run first, because it
// creates the list and the edits.
ChildEntry g_animationTable[] = {
    {"#StrSpin", 0, -1}, {"StrSpin1", 1, -1}, {"StrSpin2", 2, -1}, {"#FNSpin", 3, -1},
    {"FNSpin1", 4, -1},  {"FNSpin2", 5, -1},  {"#TComb", 6, -1},   {"TComb1", 7, -1},
    {"#FRSpin", 8, -1},  {"FRSpin1", 9, -1},  {"FRSpin2", 10, -1}, {"#DData", 11, -1},
};

// By slot: start, frame count, frame rate.
const NumberEditSpec kAnimationEdits[] = {
    {CAdAnimation::kStartPlace, CAdAnimation::kStartUp, CAdAnimation::kStartDown, CAdAnimation::kStartCommand, FALSE,
     4, 0, -1},
    {CAdAnimation::kFramesPlace, CAdAnimation::kFramesUp, CAdAnimation::kFramesDown, CAdAnimation::kFramesCommand,
     FALSE, 4, 0, -1},
    {CAdAnimation::kRatePlace, CAdAnimation::kRateUp, CAdAnimation::kRateDown, CAdAnimation::kRateCommand, FALSE, 4,
     0, -1},
};

// The ParameterCommand of each slot.
constexpr int kSlotIds[3] = {CAdAnimation::kStartId, CAdAnimation::kFramesId, CAdAnimation::kRateId};

constexpr int kTypeTexts[3] = {resources::IDS_ITEM_ANIMATION_LOOP, resources::IDS_ITEM_ANIMATION_BOUNCE,
                               resources::IDS_ITEM_ANIMATION_ONCE};
constexpr int kListHeight = 60;
constexpr COLORREF kDurationColour = 0x00FFFFFF;

// Arrows the open type list makes unusable.
constexpr int kCoveredArrows[] = {CAdAnimation::kRateUp, CAdAnimation::kRateDown, CAdAnimation::kFramesUp,
                                  CAdAnimation::kFramesDown};

}  // namespace

CAdAnimation::CAdAnimation() {
  Describe(g_animationTable, kRows, kAnimationEdits, 3);
  listColours_ = ListColours::Grey;
}

int CAdAnimation::SetData() {
  SetColumn(0);
  BindChildTable();
  CreateCustomImage(Id(kDuration));
  CreateCustomImage(Id(kTypeFace));
  for (int i = 0; i < 3; ++i) LoadResString(kTypeTexts[i], typeTexts_[i], sizeof typeTexts_[i]);
  RECT face{}, arrow{};
  GetChildRect(Id(kTypeFace), &face);
  GetChildRect(Id(kTypeArrow), &arrow);
  // The list spans the face, the arrow and 3 pixels more: a face 100 wide and an arrow 20 wide
  // give 123.
  const int width = (arrow.right - arrow.left) + (face.right - face.left) + 3;
  if (list_.Create(panelWindow_, instance_, {face.left, face.bottom + 2, width, kListHeight}, false)) {
    SendMessage(list_.list(), WM_SETFONT, reinterpret_cast<WPARAM>(g_hUiFont), TRUE);
    ShowWindow(list_.list(), SW_HIDE);
    for (const char* text : typeTexts_) list_.AddTextItem(text);
    list_.Finish(3);
  }
  list_.onChoose = [this](int item) { ChooseType(item); };
  list_.onOpenChanged = [this](bool open) {
    ShowCoveredControls(!open);
    if (!open) InvalidateChild(Id(kTypeFace));
  };
  std::snprintf(type_, sizeof type_, "%s", typeTexts_[0]);
  CreateNumberEdits();
  // The starting value 0 lies below the minimum of 1 and is clamped up to 1. The edits' texts are
  // not written here, and SetValues later replaces the frame maximum of 100.
  for (RangedValue& rv : ranges_) SetRangedValue(&rv, 1, 100, 1, 0);
  return 1;
}

// The two edits are hidden as windows, while the arrows stay in place and are only disabled. The
// start edit and its arrows lie outside the list's reach and are left alone.
void CAdAnimation::ShowCoveredControls(bool show) {
  for (Slot slot : {kRate, kFrames}) {
    ShowWindow(Edit(slot), show ? SW_SHOW : SW_HIDE);
    if (show) InvalidateRect(Edit(slot), nullptr, TRUE);
  }
  for (int row : kCoveredArrows) EnableChild(Id(row), show ? 1 : 0);
}

void CAdAnimation::ChooseType(int item) {
  // An item outside 0 to 2, such as -1, would index past the texts, so it changes and sends
  // nothing.
  if (item < 0 || item >= 3) return;
  std::snprintf(type_, sizeof type_, "%s", typeTexts_[item]);
  SendParameter(kTypeId, item);
  InvalidateChild(Id(kTypeFace));
}

int CAdAnimation::CloseDropList() {
  // With a list, showing the covered controls is left to onOpenChanged; without one that callback
  // has no source, so they are shown directly.
  if (list_.list()) list_.Close();
  else ShowCoveredControls(true);
  return 1;
}

int CAdAnimation::Click() {
  CloseDropList();
  DefaultPanelClick();
  // Both edits are shown here in any case, whether or not closing the list ran onOpenChanged.
  ShowWindow(Edit(kRate), SW_SHOW);
  ShowWindow(Edit(kFrames), SW_SHOW);
  return 1;
}

int CAdAnimation::ChildClick(int index, const char*) {
  DefaultPanelClick();
  int command = ChildIndex(index);
  if (command != kTypeFace && command != kTypeArrow) {
    CloseDropList();
    int direction = 0;
    int slot = ArrowSlot(command, &direction);
    // A child that is no arrow yields a negative slot, and its click then does no more than close
    // the list.
    if (slot >= 0) SpinClick(slot, direction);
    return 1;
  }
  if (!list_.list()) return 1;
  RECT face{}, arrow{};
  GetChildRect(Id(kTypeFace), &face);
  GetChildRect(Id(kTypeArrow), &arrow);
  list_.Open();
  // On top: the hidden rate box's place would otherwise cover the list.
  SetWindowPos(list_.list(), HWND_TOP, face.left, face.bottom + 2, arrow.right - face.left + 2, kListHeight, 0);
  SetFocus(list_.list());
  return 1;
}

// Works from the stored ranges, not from the edits' texts, so new numbers must be in ranges_
// before the call. 45 frames at a rate of 30 give 1.5, shown as "1.50".
void CAdAnimation::RebuildDuration() {
  const int frames = Range(kFrames).value;
  const int rate = Range(kRate).value;
  // A scene may carry a rate of 0; its duration reads 0 rather than a division by zero.
  const double seconds = rate > 0 ? static_cast<double>(frames) / rate : 0.0;
  std::snprintf(duration_, sizeof duration_, "%2.2f", seconds);
  InvalidateChild(Id(kDuration));
}

int CAdAnimation::OnEditCommand(int slot, int typed) {
  RangedValue& rv = ranges_[static_cast<size_t>(slot)];
  // The clamp also stores the number, so it has to come before the duration and the parameter: 150
  // typed against a maximum of 100 is shown, sent and returned as 100. The start frame plays no
  // part in the duration.
  ClampEditValue(&typed, &rv, Edit(slot));
  if (slot != kStart) RebuildDuration();
  SendParameter(kSlotIds[slot], rv.value);
  return rv.value;
}

int CAdAnimation::SetValues(int start, int frames, int rate, int typeItem, int framesMax) {
  ShowEditValue(Edit(kFrames), frames);
  ShowEditValue(Edit(kRate), rate);
  ShowEditValue(Edit(kStart), start);
  // An unknown item clears both sides: LB_SETCURSEL with -1 removes the list's selection, and the
  // face text becomes empty.
  const bool known = typeItem >= 0 && typeItem < 3;
  if (list_.list()) SendMessage(list_.list(), LB_SETCURSEL, static_cast<WPARAM>(known ? typeItem : -1), 0);
  std::snprintf(type_, sizeof type_, "%s", known ? typeTexts_[typeItem] : "");
  // The values are stored before the duration is built, so that it shows the new ones.
  ranges_[kStart].value = start;
  ranges_[kFrames].value = frames;
  ranges_[kRate].value = rate;
  ranges_[kFrames].max = framesMax;
  RebuildDuration();
  InvalidateChild(Id(kTypeFace));
  return 1;
}

int CAdAnimation::GetValues(AnimationValues* out) const {
  // Without a list the type is reported as item 0.
  const int item = list_.list() ? list_.Selection() : 0;
  *out = {Range(kStart).value, item, Range(kFrames).value, Range(kRate).value};
  return 1;
}

int CAdAnimation::CommitValues() {
  constexpr WPARAM kEnter = 13;
  // Each edit gets an Enter key as if typed, so that its own handling deals with text still
  // pending. SendMessage returns only after that, so the duration and the commit parameter come
  // after the edits have dealt with the key.
  for (Slot slot : {kStart, kRate, kFrames})
    if (Edit(slot)) SendMessage(Edit(slot), WM_CHAR, kEnter, 0);
  RebuildDuration();
  SendParameter(kCommitId, 0);
  return 1;
}

int CAdAnimation::EnableStartFrame(BOOL enable) {
  if (Edit(kStart)) EnableWindow(Edit(kStart), enable);
  EnableChild(Id(kStartUp), enable ? 1 : 0);
  EnableChild(Id(kStartDown), enable ? 1 : 0);
  SetChildFace(Id(kStartDown), enable ? -1 : 1);
  return 1;
}

unsigned long CAdAnimation::BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  unsigned long result = 0;
  // The list sees each message first; one that it handles ends here with the list's result and
  // does not reach the base class.
  if (list_.Handle(msg, wParam, lParam, &result)) return result;
  return CPagePanel::BeforeProc(hwnd, msg, wParam, lParam);
}

int CAdAnimation::AfterChildPaint(int index, const char*, HDC dc) {
  if (index < 0) return 1;
  // The texts are drawn from their buffers at paint time, which is why ChooseType, SetValues and
  // RebuildDuration invalidate the child after changing one.
  if (index == Id(kDuration)) DrawPanelCaption(dc, 2, duration_, kDurationColour);
  else if (index == Id(kTypeFace)) DrawPanelCaption(dc, 2, type_, kListText);
  return 1;
}
