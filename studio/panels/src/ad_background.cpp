// The background Advance panel: set-up, the palette picture, the setters the page sync calls and
// the states of the placement and repeat controls.
#include "panels/ad_background.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "panels/color_picker.h"
#include "resources/string_ids.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

// Switches the background between a plain colour and a placed picture, and holds two repeat counts
// that matter only for the tiled placement. SetBackground and the smaller setters bring outside
// values into the controls, while SelectMode goes through ChildClick and the edit commits send
// changes out with SendParameter. The list's selection and the chosen mode decide which controls
// are enabled. SetData must run before the others: it binds the children, creates the list and the
// edits, and loads the palette, whose memory DC stays open until the destructor.
ChildEntry g_backgroundTable[] = {
    {"@2Toggle", 0, -1}, {"@2tile", 1, -1},  {"#Combo", 2, -1},   {"Combo1", 3, -1},   {"#color", 4, -1},
    {"color1", 5, -1},   {"#colorpal", 6, -1}, {"%PSize", 7, -1}, {"%KSize", 8, -1},   {"#RepeatX", 9, -1},
    {"XUp", 10, -1},     {"XDown", 11, -1},  {"#RepeatY", 12, -1}, {"YUp", 13, -1},    {"YDown", 14, -1},
};

const NumberEditSpec kRepeatEdits[] = {
    {CAdBackground::kRepeatXPlace, CAdBackground::kXUp, CAdBackground::kXDown, CAdBackground::kRepeatXCommand, FALSE,
     4, 0, -1},
    {CAdBackground::kRepeatYPlace, CAdBackground::kYUp, CAdBackground::kYDown, CAdBackground::kRepeatYCommand, FALSE,
     4, 0, -1},
};

const ToolTipEntry kBackgroundTips[] = {
    {CAdBackground::kColourMode, resources::IDS_TIP_BACKGROUND_COLOUR},
    {CAdBackground::kSwatch, resources::IDS_TIP_BACKGROUND_COLOUR},
    {CAdBackground::kSwatchButton, resources::IDS_TIP_BACKGROUND_COLOUR},
    {CAdBackground::kPictureMode, resources::IDS_TIP_BACKGROUND_PICTURE},
    {CAdBackground::kPlaceFace, resources::IDS_TIP_BACKGROUND_PICTURE},
    {CAdBackground::kPlaceArrow, resources::IDS_TIP_BACKGROUND_PICTURE},
};

constexpr int kPlacementTexts[3] = {resources::IDS_ITEM_PLACE_STRETCH, resources::IDS_ITEM_PLACE_CENTRE,
                                    resources::IDS_ITEM_PLACE_TILE};
constexpr char kPalettePath[] = ".\\CntData\\advance7_color.bmp";
constexpr int kListHeight = 50;
constexpr int kArrowRows[] = {CAdBackground::kXUp, CAdBackground::kXDown, CAdBackground::kYUp, CAdBackground::kYDown};

}  // namespace

CAdBackground::CAdBackground() {
  Describe(g_backgroundTable, kRows, kRepeatEdits, 2);
  listColours_ = ListColours::Grey;
  spinSkipTicks_ = 3;
}

CAdBackground::~CAdBackground() {
  if (paletteDc_) {
    // GDI does not delete a bitmap that is selected into a DC, so the former one goes back first;
    // then the DC and the palette bitmap can be freed. Both handles are null when the palette did
    // not load.
    SelectObject(paletteDc_, paletteOld_);
    DeleteDC(paletteDc_);
  }
  if (paletteBitmap_) DeleteObject(paletteBitmap_);
}

int CAdBackground::SetData() {
  SetColumn(255);
  BindChildTable();
  for (int row : {kPlaceFace, kSwatch, kPalette}) CreateCustomImage(Id(row));
  for (int i = 0; i < 3; ++i) LoadResString(kPlacementTexts[i], placementTexts_[i], sizeof placementTexts_[i]);
  RECT face{}, arrow{};
  GetChildRect(Id(kPlaceFace), &face);
  GetChildRect(Id(kPlaceArrow), &arrow);
  const int width = (arrow.right - arrow.left) + (face.right - face.left) + 3;
  if (list_.Create(panelWindow_, instance_, {face.left, face.bottom + 2, width, kListHeight}, false)) {
    SendMessage(list_.list(), WM_SETFONT, reinterpret_cast<WPARAM>(g_hUiFont), TRUE);
    ShowWindow(list_.list(), SW_HIDE);
    for (const char* text : placementTexts_) list_.AddTextItem(text);
    list_.Finish(3);
  }
  list_.onChoose = [this](int item) {
    ShowPlacement(item);
    SendParameter(kPlacementId, item);
  };
  // A choice or a key closes the list and re-evaluates the repeat controls; the drop-downs
  // closing it from outside leave them as they are.
  list_.onOpenChanged = [this](bool open) {
    if (open || quietClose_) return;
    SetRepeatControls(Selection() == kTiledItem);
    ShowRepeatEdits();
  };
  CreateNumberEdits();
  LoadPalette();
  ShowPlacement(0);
  // Both counts start at 0, the minimum, with a step of 1 and a maximum of 100; SetParameter can
  // replace these limits.
  for (RangedValue& rv : ranges_) SetRangedValue(&rv, 1, 100, 0, 0);
  SetToolTipTexts(kBackgroundTips, static_cast<int>(std::size(kBackgroundTips)));
  return 1;
}

void CAdBackground::LoadPalette() {
  // The path is relative to the process's current directory. Zero width and height, without
  // LR_DEFAULTSIZE, keep the bitmap's own size, so its pixels match the points that are looked up
  // later.
  paletteBitmap_ = static_cast<HBITMAP>(LoadImage(nullptr, kPalettePath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (!paletteBitmap_) {
    // Without the palette the panel still works: the palette shows nothing and the chooser
    // remains the way to a colour.
    DebugTrace("CAdBackground: palette %s not found", kPalettePath);
    colour_ = 0;
  } else {
    HDC screen = GetDC(panelWindow_);
    // The window's DC serves only as a model and is released at once. The memory DC keeps the
    // bitmap selected for later pixel reads and for painting.
    paletteDc_ = CreateCompatibleDC(screen);
    ReleaseDC(panelWindow_, screen);
    paletteOld_ = SelectObject(paletteDc_, paletteBitmap_);
    // The palette's top left pixel becomes the starting colour.
    colour_ = GetPixel(paletteDc_, 0, 0);
  }
  InvalidateChild(Id(kSwatch));
}

bool CAdBackground::IsPressed(int row) {
  // Starts at 0, so a button whose state is not filled in counts as not pressed.
  int on = 0;
  GetChildButtonState(Id(row), &on);
  return on != 0;
}

// Without a list this reports item 0, the stretch placement.
int CAdBackground::Selection() const { return list_.list() ? list_.Selection() : 0; }

void CAdBackground::ShowPlacement(int item) {
  // An item outside 0 to 2 blanks the face text and leaves the list's selection as it was.
  const bool known = item >= 0 && item < 3;
  std::snprintf(placement_, sizeof placement_, "%s", known ? placementTexts_[item] : "");
  if (known && list_.list()) SendMessage(list_.list(), LB_SETCURSEL, static_cast<WPARAM>(item), 0);
  InvalidateChild(Id(kPlaceFace));
}

// Arrows and edits are switched together, so a count can't be changed by one way while the other
// is closed. The face is set on the down arrow of each pair: 1 goes with disabled, -1 with
// enabled.
void CAdBackground::SetRepeatControls(bool on) {
  for (int row : kArrowRows) EnableChild(Id(row), on ? 1 : 0);
  for (HWND edit : edits_) EnableWindow(edit, on ? TRUE : FALSE);
  SetChildFace(Id(kXDown), on ? -1 : 1);
  SetChildFace(Id(kYDown), on ? -1 : 1);
}

// For colour mode, where placement and repeats have no effect. Only the controls are disabled: the
// selection and both counts stay, ready for a return to picture mode.
void CAdBackground::TileControlsOff() {
  EnableChild(Id(kPlaceFace), 0);
  EnableChild(Id(kPlaceArrow), 0);
  SetRepeatControls(false);
  SetChildFace(Id(kPlaceArrow), 1);
}

void CAdBackground::ShowRepeatEdits() {
  for (HWND edit : edits_) ShowWindow(edit, SW_SHOW);
}

// Range and edit are written together, because CommitText takes any difference between them for a
// typed change and would send it. The counts are stored as given, without a clamp.
void CAdBackground::StoreRepeats(int repeatX, int repeatY) {
  ranges_[kRepeatX].value = repeatX;
  ranges_[kRepeatY].value = repeatY;
  ShowEditValue(Edit(kRepeatX), repeatX);
  ShowEditValue(Edit(kRepeatY), repeatY);
}

int CAdBackground::CloseDropList() {
  if (!list_.list()) return 1;
  // The flag is raised only around Close, so that onOpenChanged returns early for this closing but
  // still acts when the list closes itself.
  quietClose_ = true;
  list_.Close();
  quietClose_ = false;
  return 1;
}

int CAdBackground::SetParameter(int id, int value, int max, int min, int step) {
  const int slot = id == kSetRepeatX ? kRepeatX : id == kSetRepeatY ? kRepeatY : -1;
  if (slot < 0) return 1;
  SetRangedValue(&ranges_[static_cast<size_t>(slot)], step, max, min, value);
  // Shows the stored number, not the argument, because the clamp may have changed it: 150 with a
  // maximum of 100 appears as 100. Note that SetRangedValue takes its limits before the value.
  ShowEditValue(Edit(slot), Range(slot).value);
  return 1;
}

int CAdBackground::SetColor(COLORREF colour) {
  colour_ = colour;
  InvalidateChild(Id(kSwatch));
  return 1;
}

int CAdBackground::SetSizeToggle(int which, BOOL on) {
  if (which != kPictureSize && which != kKeepAspect) return 1;
  SetChildButtonState(Id(which), on ? 1 : 0);
  SendParameter(which == kPictureSize ? kPictureSizeId : kKeepAspectId, on);
  return 1;
}

// Brings the controls in line with a given state and calls no SendParameter itself. A mode that is
// neither of the two setters changes nothing.
int CAdBackground::SetBackground(int mode, COLORREF colour, int item, int repeatX, int repeatY) {
  if (mode == kColourModeSetter) {
    SetChildButtonState(Id(kColourMode), 1);
    EnableChild(Id(kPictureMode), 0);
    SetColor(colour);
    ShowPlacement(item);
    StoreRepeats(repeatX, repeatY);
    TileControlsOff();
  } else if (mode == kPictureModeSetter) {
    // Enabled as it is pressed: a colour chosen earlier disabled it, and a pressed dead
    // button would keep the user from clicking picture mode back.
    EnableChild(Id(kPictureMode), 1);
    SetChildButtonState(Id(kPictureMode), 1);
    // Only kept for a later switch to colour mode, when ChildClick redraws the swatch and sends
    // it.
    colour_ = colour;
    EnableChild(Id(kPlaceFace), 1);
    EnableChild(Id(kPlaceArrow), 1);
    SetChildFace(Id(kPlaceArrow), -1);
    ShowPlacement(item);
    StoreRepeats(repeatX, repeatY);
    SetRepeatControls(item == kTiledItem);
  }
  return 1;
}

// Unlike SetBackground, this runs ChildClick, so the mode is sent as for a user's click.
// ChildClick does not press the mode button, so that is done first; picture mode is also enabled
// beforehand, since colour mode disables it. Modes other than 1 and 2 do nothing.
int CAdBackground::SelectMode(int mode) {
  if (mode == 1) {
    SetChildButtonState(Id(kColourMode), 1);
    ChildClick(Id(kColourMode), RowName(kColourMode));
  } else if (mode == 2) {
    EnableChild(Id(kPictureMode), 1);
    SetChildButtonState(Id(kPictureMode), 1);
    EnableChild(Id(kPlaceArrow), 1);
    SetChildFace(Id(kPlaceArrow), -1);
    ChildClick(Id(kPictureMode), RowName(kPictureMode));
  }
  return 1;
}

void CAdBackground::SendRepeat(int slot) { SendParameter(slot == kRepeatX ? kTilesXId : kTilesYId, Range(slot).value); }

// `unchanged` is what the caller wants back when the text equals the stored number; nothing is
// sent then. Otherwise the number is clamped, sent and returned: with 5 stored and a maximum of
// 100, the text "250" gives 100.
int CAdBackground::CommitText(int slot, int unchanged) {
  char text[7] = {};
  GetWindowText(Edit(slot), text, sizeof text);
  // The buffer holds six characters and the terminator; an empty text or one that doesn't start
  // with a number reads as 0.
  int value = std::atoi(text);
  if (value == Range(slot).value) return unchanged;
  ClampEditValue(&value, &ranges_[static_cast<size_t>(slot)], Edit(slot));
  SendRepeat(slot);
  return Range(slot).value;
}

int CAdBackground::CommitRepeat() {
  if (Selection() != kTiledItem) return 1;
  for (int slot : {kRepeatX, kRepeatY}) {
    char text[7] = {};
    GetWindowText(Edit(slot), text, sizeof text);
    int value = std::atoi(text);
    // Done before the comparison, so it reaches unchanged numbers too: "007" with 7 stored is
    // equal and would otherwise be skipped.
    StripLeadingZeros(Edit(slot));
    if (value == Range(slot).value) continue;
    ClampEditValue(&value, &ranges_[static_cast<size_t>(slot)], Edit(slot));
    SendRepeat(slot);
  }
  return 1;
}

int CAdBackground::OnEditCommand(int slot, int typed) {
  int result = typed;
  // A positive number is clamped and sent even when it equals the stored one. Zero or less falls
  // back to the edit's own text, which is sent only if it differs.
  if (typed > 0) {
    ClampEditValue(&typed, &ranges_[static_cast<size_t>(slot)], Edit(slot));
    SendRepeat(slot);
    result = Range(slot).value;
  } else {
    result = CommitText(slot, typed);
  }
  const int other = slot == kRepeatX ? kRepeatY : kRepeatX;
  // The other edit is committed along with this one, so a number typed there and not yet confirmed
  // is taken up too. Its result is not used.
  CommitText(other, 0);
  return result;
}

void CAdBackground::ReportEditValue(int slot) {
  // After a held arrow the value goes through the edit's commit; a single step sends it.
  if (repeating()) {
    const int command = slot == kRepeatX ? kRepeatXCommand : kRepeatYCommand;
    SendMessage(panelWindow_, WM_COMMAND, static_cast<WPARAM>(command), Range(slot).value);
  } else {
    SendRepeat(slot);
  }
}
