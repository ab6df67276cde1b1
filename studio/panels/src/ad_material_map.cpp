// The material map sub-panel: texture switch and picture, the coordinate picture list, repeat,
// scale, offset, and the opacity by value or by an opacity map.
#include <cstdlib>
#include <vector>

#include "imaging/image.h"
#include "panels/ad_material.h"
#include "panels/item_picture.h"
#include "shell/popup_lists.h"

namespace {

// Rows are addressed by the constants of CAdMaterialMap, so a new entry needs its constant at the
// same position.
ChildEntry g_mapTable[CAdMaterialMap::kRows] = {
    {"#cood", 0, -1},     {"cood1", 1, -1},      {"#repeatx", 2, -1},  {"repeatx1", 3, -1},  {"repeatx2", 4, -1},
    {"#repeaty", 5, -1},  {"repeaty1", 6, -1},   {"repeaty2", 7, -1},  {"#TexCom", 8, -1},   {"TexComBut", 9, -1},
    {"#OP1", 10, -1},     {"OP1Up", 11, -1},     {"OP1Down", 12, -1},  {"#OP2Com", 13, -1},  {"OP2ComBut", 14, -1},
    {"@1opaca", 15, -1},  {"@1opacib", 16, -1},  {"%TT", 17, -1},      {"#ScaleX", 18, -1},  {"ScaleX1", 19, -1},
    {"ScaleX2", 20, -1},  {"#ScaleY", 21, -1},   {"ScaleY1", 22, -1},  {"ScaleY2", 23, -1},  {"#OffsetX", 24, -1},
    {"OffsetX1", 25, -1}, {"OffsetX2", 26, -1},  {"#OffsetY", 27, -1}, {"OffsetY1", 28, -1}, {"OffsetY2", 29, -1},
};

using M = CAdMaterialMap;
// The order here defines the slots: repeat X and Y, opacity, scale X and Y, offset X and Y. The
// setter ids, the start ranges and the output array in GetValues follow the same order and must
// change together. Opacity is third here although it is the last argument of GetValues.
const NumberEditSpec kEdits[M::kSlots] = {
    {M::kRepeatX, M::kRepeatX1, M::kRepeatX2, 102, FALSE, 4, 0x10000438, -1},
    {M::kRepeatY, M::kRepeatY1, M::kRepeatY2, 103, FALSE, 4, 0x10000439, -1},
    {M::kOP1, M::kOP1Up, M::kOP1Down, 104, FALSE, 4, 0x10000440, -1},
    {M::kScaleX, M::kScaleX1, M::kScaleX2, 168, FALSE, 4, 0x1000043A, -1},
    {M::kScaleY, M::kScaleY1, M::kScaleY2, 169, FALSE, 4, 0x1000043B, -1},
    {M::kOffsetX, M::kOffsetX1, M::kOffsetX2, 170, FALSE, 4, 0x1000043C, -1},
    {M::kOffsetY, M::kOffsetY1, M::kOffsetY2, 171, FALSE, 4, 0x1000043D, -1},
};
// Setter ids by slot, and the start ranges (step, max, min, value).
constexpr int kSetterIds[M::kSlots] = {0x10000429, 0x1000042A, 0x1000042B, 0x1000042C,
                                       0x1000042D, 0x1000042E, 0x1000042F};
// Read as step, max, min, value: repeat runs from 0 to 4, opacity and scale from 0 to 10, and both
// offsets from 1 to 10, starting at 1.
constexpr RangedValue kStartRanges[M::kSlots] = {{1, 4, 0, 0},  {1, 4, 0, 0},  {1, 10, 0, 0}, {1, 10, 0, 0},
                                                 {1, 10, 0, 0}, {1, 10, 1, 1}, {1, 10, 1, 1}};

const ToolTipEntry kToolTips[] = {{M::kTexComBut, 5114}, {M::kTexCom, 5114}, {M::kCood1, 5113}, {M::kCood, 5113},
                                  {M::kOP1Up, 5115},     {M::kOP1Down, 5115}, {M::kOP2Com, 5116},
                                  {M::kOP2ComBut, 5116}};

// The controls an open coordinate list covers: the X edits' rows and the texture button.
constexpr int kCoveredRows[] = {M::kRepeatX1, M::kRepeatX2, M::kScaleX1, M::kScaleX2,
                                M::kOffsetX1, M::kOffsetX2, M::kTexComBut};
constexpr int kCoveredEdits[] = {M::kRepeatXSlot, M::kScaleXSlot, M::kOffsetXSlot};

constexpr char kCoordinateFile[] = ".\\system\\coordinate.gif";
constexpr int kListHeight = 110;
constexpr int kCoordinateCommand = 0x10000435;
constexpr int kTextureCommand = 0x10000442;
constexpr int kOpacityModeCommand = 0x10000443;
constexpr int kOpacityMapCommand = 0x10000444;
constexpr int kTextureOnCommand = 0x10000446;

}  // namespace

// The spin rule makes the arrows stop at the end of a range.
CAdMaterialMap::CAdMaterialMap() { Describe(g_mapTable, kRows, kEdits, kSlots); spinRule_ = kSpinStopsAtBound; }

// Builds the coordinate list first and the number edits after it. The list's callbacks touch the
// edits, but only when the list opens or closes or an item is chosen, which happens after the
// set-up.
int CAdMaterialMap::SetData() {
  SetColumn(255);
  BindChildTable();
  for (int row : {kCood, kTexCom, kOP2Com}) CreateCustomImage(Id(row));
  // Opacity by value is the starting choice, in keeping with the value edit being usable from the
  // start.
  SetChildButtonState(Id(kOpacA), 1);

  RECT cood{}, button{};
  GetChildRect(Id(kCood), &cood);
  GetChildRect(Id(kCood1), &button);
  // The list begins one pixel left of the coordinate picture and 2 below it, and is as wide as
  // picture and button together plus 5.
  const CDropList::Place place{cood.left - 1, cood.bottom + 2,
                               (cood.right - cood.left) + (button.right - button.left) + 5, kListHeight};
  // The popup subclass is put on only when the list window exists; the later steps test list() for
  // the same reason.
  if (coordinates_.Create(panelWindow_, instance_, place, true, kCoordinateCell)) SubclassPopupList(coordinates_.list());
  // The index is stored before the repaint is asked for, because AfterChildPaint picks the picture
  // from coordinateIndex_.
  coordinates_.onChoose = [this](int item) {
    coordinateIndex_ = item;
    SendParameter(kCoordinateCommand, item);
    InvalidateChild(Id(kCood));
  };
  coordinates_.onOpenChanged = [this](bool open) { CoverForList(open); };
  // Without the picture file the list stays empty; the edits below are made all the same.
  LoadCoordinatePictures();
  coordinateIndex_ = 0;

  CreateNumberEdits();
  for (int slot = 0; slot < kSlots; ++slot) {
    const RangedValue& r = kStartRanges[slot];
    SetRangedValue(&ranges_[static_cast<size_t>(slot)], r.step, r.max, r.min, r.value);
    ShowEditValue(edits_[static_cast<size_t>(slot)], r.value);
  }
  EnableChild(Id(kTexCom), 0);
  PictureChild(Id(kTexCom), 0);
  SetToolTipTexts(kToolTips, static_cast<int>(sizeof kToolTips / sizeof kToolTips[0]), 256);
  return 1;
}

// The file holds one item per line of cells, the normal picture on the left and the selected one
// on the right. Item 3, for example, is read at y = 3 * kCoordinateCell, once at x = 0 and once at
// x = kCoordinateCell.
void CAdMaterialMap::LoadCoordinatePictures() {
  if (!coordinates_.list()) return;
  imaging::Image* image = imaging::ReadImage(kCoordinateFile);
  if (!image) return;
  // Four bytes a pixel for BGRA. Both buffers are reused for every item, so AddPictureItem has to
  // be done with their contents when it returns.
  const size_t cell = static_cast<size_t>(kCoordinateCell) * kCoordinateCell * 4;
  std::vector<unsigned char> normal(cell), selected(cell);
  for (int k = 0; k < kCoordinateItems; ++k) {
    const int y = kCoordinateCell * k;
    // A picture with fewer cells than expected ends the loop at the first one that cannot be read;
    // the items already added stay, and the image is still released below.
    if (!imaging::ExportPixels(image, 0, y, kCoordinateCell, kCoordinateCell, "BGRA", normal.data()) ||
        !imaging::ExportPixels(image, kCoordinateCell, y, kCoordinateCell, kCoordinateCell, "BGRA", selected.data()))
      break;
    coordinates_.AddPictureItem(normal.data(), selected.data(), kCoordinateCell, kCoordinateCell);
  }
  imaging::DestroyImages(image);
  // Whole cells that fit the list's height, rounded down by the integer division.
  coordinates_.Finish(kListHeight / kCoordinateCell);
  ShowWindow(coordinates_.list(), SW_HIDE);
}

// Asks the list box itself, so after a short or absent picture file the count is what was really
// added, down to 0.
int CAdMaterialMap::coordinateCount() const {
  return coordinates_.list() ? static_cast<int>(SendMessage(coordinates_.list(), LB_GETCOUNT, 0, 0)) : 0;
}

// Translates the page's setter id into the edit's own parameter id and leaves range, edit and
// display to the base class. For example 0x1000042B is slot 2, opacity, and goes on as 0x10000440.
// An unknown id matches no slot and changes nothing.
int CAdMaterialMap::SetParameter(int id, int value, int max, int min, int step) {
  for (int slot = 0; slot < kSlots; ++slot)
    if (kSetterIds[slot] == id) CPagePanel::SetParameter(kEdits[slot].parameterId, value, max, min, step);
  return 1;
}

bool CAdMaterialMap::IsOn(int row) {
  int on = 0;
  GetChildButtonState(Id(row), &on);
  return on != 0;
}

void CAdMaterialMap::EnableOpacityValue(bool on) {
  EnableWindow(edits_[kOpacitySlot], on ? TRUE : FALSE);
  EnableChild(Id(kOP1Up), on ? 1 : 0);
  EnableChild(Id(kOP1Down), on ? 1 : 0);
}

void CAdMaterialMap::EnableOpacityMap(bool on) {
  EnableChild(Id(kOP2Com), on ? 1 : 0);
  PictureChild(Id(kOP2Com), on ? 1 : 0);
}

// Shows the state handed in by the page without sending any parameter back. Mode 0 releases both
// opacity buttons, 1 is opacity by value and 2 by map; any other mode leaves the opacity controls
// untouched, though the coordinate picture is still updated.
int CAdMaterialMap::SetCoordinateAndOpacity(int coordinateIndex, int opacityMode) {
  coordinateIndex_ = coordinateIndex;
  InvalidateChild(Id(kCood));
  switch (opacityMode) {
    case 0:
      SetChildButtonState(Id(kOpacA), 0);
      SetChildButtonState(Id(kOpacB), 0);
      EnableOpacityValue(false);
      EnableOpacityMap(false);
      break;
    case 1:
      SetChildButtonState(Id(kOpacA), 1);
      EnableOpacityValue(true);
      EnableOpacityMap(false);
      break;
    case 2:
      SetChildButtonState(Id(kOpacB), 1);
      EnableOpacityValue(false);
      EnableOpacityMap(true);
      break;
    default: break;
  }
  return 1;
}

// Like the click on the same switch in OnCommand, but without sending the parameter.
int CAdMaterialMap::SetTextureOn(BOOL on) {
  SetChildButtonState(Id(kTT), on ? 1 : 0);
  EnableChild(Id(kTexCom), on ? 1 : 0);
  PictureChild(Id(kTexCom), on ? 1 : 0);
  return 1;
}

// Loads a picture file into the texture (1) or the opacity map (2) and returns 1 only if the new
// picture was made. An empty or null path removes the picture and greys its control. Any other
// number stores nothing and merely reports whether a path was given.
int CAdMaterialMap::SetPicture(const char* path, int which) {
  if (which != 1 && which != 2) return path && *path ? 1 : 0;
  const int row = which == 1 ? kTexCom : kOP2Com;
  Picture& picture = pictures_[which - 1];
  if (!path || !*path) {
    FreeItemPicture(&picture.dc, &picture.bitmap, &picture.bits);
    EnableChild(Id(row), 0);
    PictureChild(Id(row), 0);
    return 0;
  }
  EnableChild(Id(row), 1);
  imaging::Image* image = imaging::ReadImage(path);
  if (!image) return 0;  // the old picture stays
  // Scaled to the fixed square at once, so painting and the pixel buffer deal with one size
  // whatever the file's dimensions.
  imaging::Image* small = imaging::ZoomImage(image, kPictureSize, kPictureSize);
  std::vector<unsigned char> pixels(static_cast<size_t>(kPictureSize) * kPictureSize * 4);
  const bool read = small && imaging::ExportPixels(small, 0, 0, kPictureSize, kPictureSize, "BGRA", pixels.data());
  imaging::DestroyImage(small);
  imaging::DestroyImages(image);
  // Both images have been released by now, and the picture on display has not been touched, so it
  // stays when the pixels cannot be read.
  if (!read) return 0;
  HDC screen = GetDC(panelWindow_);
  const BOOL made =
      MakeItemPicture(screen, kPictureSize, kPictureSize, pixels.data(), &picture.dc, &picture.bitmap, &picture.bits);
  ReleaseDC(panelWindow_, screen);
  // From here on the old picture may already be replaced, so a failure frees what is left instead
  // of keeping it.
  if (!made) {
    FreeItemPicture(&picture.dc, &picture.bitmap, &picture.bits);
    return 0;
  }
  // A texture that arrives while the switch is off turns the switch on. This step sends no texture
  // parameter; it only brings the controls in line with the picture.
  if (which == 1 && !IsOn(kTT)) {
    SetChildButtonState(Id(kTT), 1);
    SetChildFace(Id(kTexComBut), -1);
    EnableChild(Id(kTexCom), 1);
    if (IsOn(kOpacA)) {
      // The button is released before the call, so ClickOpacityByValue takes its off branch: it
      // greys the value edit and its arrows and sends no opacity mode.
      SetChildButtonState(Id(kOpacA), 0);
      ClickOpacityByValue();
    }
  }
  // An opacity map that arrives selects opacity by map, which rules out the value edit.
  if (which == 2 && !IsOn(kOpacB)) {
    SetChildButtonState(Id(kOpacB), 1);
    EnableChild(Id(kOP2Com), 1);
    EnableOpacityValue(false);
  }
  PictureChild(Id(row), 0);
  PictureChild(Id(row), 1);
  return 1;
}

// Gives the open list the room it needs: the X edits are hidden, and the arrows and texture
// controls under it are greyed and hidden. The edits are separate windows, so they need ShowWindow
// of their own.
void CAdMaterialMap::CoverForList(bool open) {
  for (int slot : kCoveredEdits) ShowWindow(edits_[static_cast<size_t>(slot)], open ? SW_HIDE : SW_SHOW);
  for (int row : kCoveredRows) {
    EnableChild(Id(row), open ? 0 : 1);
    PictureChild(Id(row), open ? 0 : 1);
  }
  EnableChild(Id(kTexCom), open ? 0 : 1);
  PictureChild(Id(kTexCom), open ? 0 : 1);
  if (open) {
    // The open list takes the keyboard focus so that keys reach it and not the edit that had the
    // focus.
    SetFocus(coordinates_.list());
  } else {
    InvalidateChild(Id(kCood));
  }
}

int CAdMaterialMap::CloseDropList() {
  if (coordinates_.IsOpen()) coordinates_.Close();
  return 1;
}

// Takes in text still being typed before it answers. If the number differs from the stored one,
// ClampEditValue settles it, and the range's value is returned instead of the typed one: a 9 typed
// into a repeat edit limited to 0 to 4 is not passed on as 9. Null outputs are skipped, but their
// edits are settled as well.
int CAdMaterialMap::GetValues(int* repeatX, int* repeatY, int* scaleX, int* scaleY, int* offsetX, int* offsetY,
                              int* opacity) {
  int* outs[kSlots] = {repeatX, repeatY, opacity, scaleX, scaleY, offsetX, offsetY};
  for (int slot = 0; slot < kSlots; ++slot) {
    HWND edit = edits_[static_cast<size_t>(slot)];
    RangedValue& rv = ranges_[static_cast<size_t>(slot)];
    char text[kNumberEditReadChars + 1] = {};
    GetWindowText(edit, text, sizeof text);
    int typed = std::atoi(text);
    StripLeadingZeros(edit);
    if (typed != rv.value) ClampEditValue(&typed, &rv, edit);
    if (outs[slot]) *outs[slot] = rv.value;
  }
  return 1;
}

// The three picture controls have windows of their own, so each is sent its paint message besides
// the panel's.
int CAdMaterialMap::Repaint() {
  if (!GetHWND()) return 1;
  SendMessage(GetHWND(), WM_PAINT, 0, 0);
  for (int row : {kTexCom, kOP2Com, kCood})
    if (HWND picture = GetChildImageHWND(Id(row))) SendMessage(picture, WM_PAINT, 0, 0);
  return 1;
}

int CAdMaterialMap::Click() {
  CloseDropList();
  return DefaultPanelClick();
}

// Works from the button's present state, so it serves both a real click and SetPicture, which
// releases the button beforehand. Only the pressed state sends mode 1 and puts the opacity map
// away.
void CAdMaterialMap::ClickOpacityByValue() {
  if (IsOn(kOpacA)) {
    SendParameter(kOpacityModeCommand, 1);
    EnableOpacityValue(true);
    PictureChild(Id(kOP2Com), 0);
    EnableChild(Id(kOP2Com), 0);
  } else {
    EnableOpacityValue(false);
  }
}

// The two browse buttons only send a command; the chosen file comes back later through SetPicture.
int CAdMaterialMap::OnCommand(int row) {
  switch (row) {
    case kTexComBut: SendParameter(kTextureCommand, 0); break;
    case kOP2ComBut: SendParameter(kOpacityMapCommand, 0); break;
    case kOpacA: ClickOpacityByValue(); break;
    // The value edit is greyed and the map control enabled in the same step, so that just one of
    // the two ways to set opacity can be used.
    case kOpacB:
      SendParameter(kOpacityModeCommand, 2);
      EnableOpacityValue(false);
      EnableChild(Id(kOP2Com), 1);
      InvalidateChild(Id(kOP2Com));
      break;
    case kTT: {
      // The switch has already changed when the click arrives, so its state is the new one, both
      // for the controls and for the parameter.
      const bool on = IsOn(kTT);
      EnableChild(Id(kTexCom), on ? 1 : 0);
      PictureChild(Id(kTexCom), on ? 1 : 0);
      SendParameter(kTextureOnCommand, on ? 1 : 0);
      break;
    }
    default: break;
  }
  return 1;
}

// The coordinate list handles its messages before the panel does. When the panel is being shown,
// the first edit receives the focus; the test covers the time before SetData has created the
// edits. WM_SHOWWINDOW ends here and is not passed to the base class.
unsigned long CAdMaterialMap::BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  unsigned long result = 0;
  if (coordinates_.Handle(msg, wParam, lParam, &result)) return result;
  if (msg == WM_SHOWWINDOW) {
    if (wParam && edits_[kRepeatXSlot]) SetFocus(edits_[kRepeatXSlot]);
    return 0;
  }
  return CPagePanel::BeforeProc(hwnd, msg, wParam, lParam);
}

int CAdMaterialMap::AfterChildPaint(int index, const char*, HDC hdc) {
  if (!hdc) return 1;
  if (index == Id(kCood)) {
    const int item = coordinateIndex_;
    // coordinateIndex_ can come unchecked from SetCoordinateAndOpacity, and the list may hold
    // fewer items than expected, so both the range and the device context are tested before
    // drawing.
    if (item >= 0 && item < CDropList::kMaxItems && coordinates_.normalDcs[item])
      StretchBlt(hdc, 0, 0, kCoordinateCell, kCoordinateCell, coordinates_.normalDcs[item], 0, 0, kCoordinateCell,
                 kCoordinateCell, SRCCOPY);
    return 1;
  }
  // Slot 0 is the texture and slot 1 the opacity map, matching which - 1 in SetPicture. A slot
  // without a picture draws nothing.
  for (int which = 0; which < 2; ++which) {
    if (index != Id(which == 0 ? kTexCom : kOP2Com) || !pictures_[which].dc) continue;
    RECT r{};
    GetChildRect(index, &r);
    // The stored square is stretched to the control's own size, so the control need not be square
    // itself.
    StretchBlt(hdc, 0, 0, r.right - r.left, r.bottom - r.top, pictures_[which].dc, 0, 0, kPictureSize, kPictureSize,
               SRCCOPY);
  }
  return 1;
}

// Only the texture and opacity map pictures are freed here; the list's pictures belong to
// coordinates_.
CAdMaterialMap::~CAdMaterialMap() {
  for (Picture& picture : pictures_) FreeItemPicture(&picture.dc, &picture.bitmap, &picture.bits);
}

// The coordinate picture and its button both open the list and are dealt with here in full,
// without the base class. A click on any other child closes the list first and then takes the
// usual way.
int CAdMaterialMap::ChildClick(int index, const char* name) {
  const int row = ChildIndex(index);
  if (row != kCood && row != kCood1) {
    CloseDropList();
    return CPagePanel::ChildClick(index, name);
  }
  // The main frame's closing of every drop list runs first; the opener toggles what was.
  const bool wasOpen = coordinates_.IsOpen();
  DefaultPanelClick();
  // The state saved before the default click decides. If the list was open, it ends closed;
  // testing IsOpen only now could find it already closed and open it again, and a second click
  // would never shut it.
  if (wasOpen) CloseDropList();
  else if (coordinates_.list()) coordinates_.Open();
  return 1;
}
