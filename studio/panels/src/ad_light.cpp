// The light Advance panel: set-up, the setters the page sync calls, the thumbnail and the
// selection helpers of the light-turning mouse mode.
#include "panels/ad_light.h"

#include <cstdio>
#include <cstdlib>

#include "panels/item_picture.h"
#include "panels/scroll_place.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

// The four rows of each light group must stay consecutive: the code finds a light's row by adding
// 0 to 3 to the group's first row, for example kCast1 + 2 for the third light.
ChildEntry g_adLightTable[CAdLight::kRows] = {
    {"@1light1", 0, -1}, {"@1light2", 1, -1}, {"@1light3", 2, -1}, {"@1light4", 3, -1},
    {"%on1", 4, -1},     {"%on2", 5, -1},     {"%on3", 6, -1},     {"%on4", 7, -1},
    {"#color1", 8, -1},  {"#color2", 9, -1},  {"#color3", 10, -1}, {"#color4", 11, -1},
    {"%cast1", 12, -1},  {"%cast2", 13, -1},  {"%cast3", 14, -1},  {"%cast4", 15, -1},
    {"w1", 16, -1},      {"w2", 17, -1},      {"#w", 18, -1},      {"H1", 19, -1},
    {"H2", 20, -1},      {"#H", 21, -1},      {"#blue", 22, -1},   {"|blue", 23, -1},
    {"blurAdd", 24, -1}, {"blurMin", 25, -1}, {"#opac", 26, -1},   {"|opac", 27, -1},
    {"opacAdd", 28, -1}, {"opacMin", 29, -1}, {"#CPCom", 30, -1},  {"CPCom1", 31, -1},
    {"reset", 32, -1},   {"#Display", 33, -1}, {"get", 34, -1},    {"#color5", 35, -1},
    {"color5But", 36, -1},
};

// Slot order: first angle, second angle, blur, opacity; the blur and opacity buttons are no
// spin arrows (they step the slider once per click).
const NumberEditSpec kEdits[CAdLight::kSlots] = {
    {CAdLight::kAngle1Edit, CAdLight::kAngle1Up, CAdLight::kAngle1Down, 118, FALSE, 4, 0x10000512, -1},
    {CAdLight::kAngle2Edit, CAdLight::kAngle2Up, CAdLight::kAngle2Down, 117, FALSE, 4, 0x10000513, -1},
    {CAdLight::kBlurEdit, -1, -1, 119, FALSE, 4, 0x10000516, CAdLight::kBlurSlider},
    {CAdLight::kOpacEdit, -1, -1, 120, FALSE, 4, 0x10000517, CAdLight::kOpacSlider},
};

// Start ranges (step, max, min, value) by slot.
constexpr RangedValue kStartRanges[CAdLight::kSlots] = {{1, 360, 0, 0}, {1, 360, 0, 0}, {1, 100, 0, 0}, {1, 100, 0, 0}};

const ToolTipEntry kToolTips[] = {
    {CAdLight::kReset, 5105},        {CAdLight::kGet, 5128},           {CAdLight::kOn1, 5132},
    {CAdLight::kOn1 + 1, 5132},      {CAdLight::kOn1 + 2, 5132},       {CAdLight::kOn1 + 3, 5132},
    {CAdLight::kLight1, 5133},       {CAdLight::kLight1 + 1, 5134},    {CAdLight::kLight1 + 2, 5135},
    {CAdLight::kLight1 + 3, 5136},   {CAdLight::kColor1, 5137},        {CAdLight::kColor1 + 1, 5137},
    {CAdLight::kColor1 + 2, 5137},   {CAdLight::kColor1 + 3, 5137},    {CAdLight::kShadowColor, 5322},
    {CAdLight::kShadowColorButton, 5322}, {CAdLight::kCast1, 5138},    {CAdLight::kCast1 + 1, 5138},
    {CAdLight::kCast1 + 2, 5138},    {CAdLight::kCast1 + 3, 5138},     {CAdLight::kGet, 5139},
    {CAdLight::kBlurSlider, 5140},   {CAdLight::kOpacSlider, 5141},    {CAdLight::kModeFace, 5142},
    {CAdLight::kModeButton, 5142},
};

// The two shadow colour modes, by list item.
constexpr int kModeTexts[2] = {5271, 5272};
constexpr int kModeListId = 10;

}  // namespace

CAdLight::CAdLight() {
  Describe(g_adLightTable, kRows, kEdits, kSlots);
  listColours_ = ListColours::Grey;
}

CAdLight::~CAdLight() { FreeThumbnail(); }

int CAdLight::EditCommandOf(int slot) { return kEdits[slot].commandId; }

// Order matters towards the end: the number edits are created before their ranges are filled, and
// the mode list is placed from the rectangles of rows bound at the start.
int CAdLight::SetData() {
  SetColumn(0);
  BindChildTable();
  const int pictures[] = {kModeFace, kDisplay, kColor1, kColor1 + 1, kColor1 + 2, kColor1 + 3, kShadowColor};
  for (int row : pictures) CreateCustomImage(Id(row));
  SetChildScrollRange(Id(kBlurSlider), 0, 100, 1);
  SetChildScrollRange(Id(kOpacSlider), 0, 100, 1);
  CreateModeList();
  // All four lights start as off: swatch and shadow button are greyed until SetLight or a click on
  // the light's switch enables them.
  for (int light = 0; light < 4; ++light) {
    EnableChild(Id(kColor1 + light), 0);
    PictureChild(Id(kColor1 + light), 0);
    SetChildFace(Id(kCast1 + light), 0);
    EnableChild(Id(kCast1 + light), 0);
  }
  CreateNumberEdits();
  for (int slot = 0; slot < kSlots; ++slot) {
    const RangedValue& start = kStartRanges[slot];
    SetRangedValue(&ranges_[static_cast<size_t>(slot)], start.step, start.max, start.min, start.value);
  }
  SetToolTipTexts(kToolTips, static_cast<int>(sizeof kToolTips / sizeof kToolTips[0]));
  return 1;
}

// Places the shadow colour mode list under its face, fills it with the two texts and connects it
// to the panel. BeforeProc feeds the list its messages later, and OnCommand opens and closes it.
void CAdLight::CreateModeList() {
  RECT face{}, button{};
  GetChildRect(Id(kModeFace), &face);
  GetChildRect(Id(kModeButton), &button);
  // The list starts 3 pixels below the face and spans face and button plus 5 pixels: a face 80
  // wide with a button 15 wide gives a list 100 wide.
  const CDropList::Place place{face.left, face.bottom + 3,
                               (face.right - face.left) + (button.right - button.left) + 5, 35};
  HWND list = modeList_.Create(panelWindow_, instance_, place, false);
  if (!list) return;
  SetWindowLongPtr(list, GWLP_ID, kModeListId);
  if (g_hUiFont) SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(g_hUiFont), FALSE);
  for (int textId : kModeTexts) {
    char text[64] = {};
    LoadResString(textId, text, sizeof text);
    modeList_.AddTextItem(text);
  }
  modeList_.Finish(2);
  // The first item is shown before onChoose is set, and ShowModeItem itself sends no parameter, so
  // setting up the panel does not change the shadow mode outside it.
  ShowModeItem(0);
  modeList_.onChoose = [this](int item) {
    ShowModeItem(item);
    SendParameter(kShadowModeCommand, item);
  };
  modeList_.onOpenChanged = [this](bool open) {
    EnableChild(Id(kShadowColor), open ? 0 : 1);
    EnableChild(Id(kShadowColorButton), open ? 0 : 1);
  };
}

// Keeps the list's selection, the text drawn on the face and the repaint together. An item outside
// 0 and 1 leaves the text empty, so AfterChildPaint draws a blank face instead of reading past
// kModeTexts.
void CAdLight::ShowModeItem(int item) {
  SendMessage(modeList_.list(), LB_SETCURSEL, static_cast<WPARAM>(item), 0);
  modeText_[0] = '\0';
  if (item >= 0 && item < 2) LoadResString(kModeTexts[item], modeText_, sizeof modeText_);
  InvalidateChild(Id(kModeFace));
}

// The setter ids run in slot order from kSetAngle1, so the distance gives the slot: kSetAngle1 + 2
// is blur. An id outside the four slots is ignored. Edit and slider are both filled from the
// stored range, not from the raw argument, so the two agree.
int CAdLight::SetParameter(int id, int value, int max, int min, int step) {
  int slot = id - kSetAngle1;
  if (slot < 0 || slot >= kSlots) return 1;
  RangedValue& rv = ranges_[static_cast<size_t>(slot)];
  SetRangedValue(&rv, step, max, min, value);
  ShowEditValue(edits_[static_cast<size_t>(slot)], rv.value);
  // The angle slots carry -1 as slider row, so this step counts on Id giving a negative index for
  // it; only blur and opacity go on to move a slider.
  int slider = Id(kEdits[slot].sliderRow);
  if (slider >= 0) {
    PlaceScrollValue(*this, slider, min, max, step, rv.value);
    // Placing shows the thumb; a greyed shadow slider keeps it hidden.
    if (!IsWindowEnabled(GetChildResponseHWND(slider))) PictureChild(slider, 0);
  }
  return 1;
}

void CAdLight::FreeThumbnail() {
  FreeItemPicture(&thumbDC_, &thumbBitmap_, &thumbBits_);
  thumbWidth_ = thumbHeight_ = 0;
}

// Replaces the preview picture from BGRA pixels. Null pixels or a size of zero or less leave the
// old picture as it is, whereas a failed build drops it altogether.
int CAdLight::SetThumbnail(const void* bgra, int width, int height) {
  if (!bgra || width <= 0 || height <= 0) return 1;
  HDC screen = GetDC(panelWindow_);
  BOOL made = MakeItemPicture(screen, width, height, bgra, &thumbDC_, &thumbBitmap_, &thumbBits_);
  ReleaseDC(panelWindow_, screen);
  if (!made) {
    FreeThumbnail();
    return 1;
  }
  // The size is recorded only after the picture was made, because AfterChildPaint uses it as the
  // source rectangle of its stretch.
  thumbWidth_ = width;
  thumbHeight_ = height;
  PictureChild(Id(kDisplay), 0);
  PictureChild(Id(kDisplay), 1);
  return 1;
}

int CAdLight::SetExtraColor(COLORREF colour) {
  // Slots 0 to 3 hold the light colours; slot 4 is the shadow colour, painted on the kShadowColor
  // row.
  colours_[4] = colour;
  InvalidateChild(Id(kShadowColor));
  return 1;
}

// Takes a light from 0 to 3 and mirrors its state into the controls, sending no parameter of its
// own. The swatch and the shadow button can be used only while the light is on. A listItem other
// than 1 selects the first mode. The shared shadow controls are not refreshed here;
// EnableShadowControls does that from the button states.
int CAdLight::SetLight(BOOL castShadow, int listItem, BOOL on, int light, COLORREF colour) {
  if (light < 0 || light > 3) return 1;
  colours_[light] = colour;
  InvalidateChild(Id(kColor1 + light));
  SetChildButtonState(Id(kCast1 + light), castShadow ? 1 : 0);
  PictureChild(Id(kColor1 + light), on ? 1 : 0);
  EnableChild(Id(kColor1 + light), on ? 1 : 0);
  EnableChild(Id(kCast1 + light), on ? 1 : 0);
  SetChildFace(Id(kCast1 + light), on ? 1 : 0);
  ShowModeItem(listItem == 1 ? 1 : 0);
  SetChildButtonState(Id(kOn1 + light), on ? 1 : 0);
  return 1;
}

// The test for the list window lets this run even when CreateModeList could not make it.
int CAdLight::CloseDropList() {
  if (modeList_.list()) modeList_.Close();
  return 1;
}

int CAdLight::ClearLightSelection() {
  for (int light = 0; light < 4; ++light) SetChildButtonState(Id(kLight1 + light), 0);
  // currentLight_ counts from 1, and 0 means that no light is selected. ReselectLight then falls
  // back to the first light.
  currentLight_ = 0;
  return 1;
}

// Answers from the buttons themselves, not from currentLight_: the first pressed one gives 1 to 4,
// and 0 means none is pressed.
int CAdLight::GetSelectedLight() {
  for (int light = 0; light < 4; ++light)
    if (IsOn(kLight1 + light)) return light + 1;
  return 0;
}

// Presses the last selected light's button again and passes it on through ChildClick. With
// currentLight_ at 3 the row is kLight1 + 2. A zero argument does nothing, and with no earlier
// selection light 1 is taken.
int CAdLight::ReselectLight(int on) {
  if (!on) return 1;
  if (currentLight_ == 0) currentLight_ = 1;
  int row = kLight1 + currentLight_ - 1;
  SetChildButtonState(Id(row), on);
  ChildClick(Id(row), RowName(row));
  return 1;
}

int CAdLight::GetValues(int* blur, int* opacity, int* angle1, int* angle2) {
  // The outputs are reordered here to match the slots: both angles come first in the slot order
  // but last in the argument list.
  int* out[kSlots] = {angle1, angle2, blur, opacity};
  for (int slot = 0; slot < kSlots; ++slot) {
    HWND edit = edits_[static_cast<size_t>(slot)];
    RangedValue& rv = ranges_[static_cast<size_t>(slot)];
    char text[kNumberEditReadChars + 1] = {};
    GetWindowText(edit, text, sizeof text);
    // An empty edit or one without leading digits reads as 0. Text that differs from the stored
    // value goes through ClampEditValue, and the range's value is what the caller gets: 250 typed
    // for blur is not returned as it stands but as the value the range then holds.
    int value = std::atoi(text);
    StripLeadingZeros(edit);
    if (value != rv.value) {
      ClampEditValue(&value, &rv, edit);
      value = rv.value;
      // The typed text may have changed the value without the slider knowing, so the slider is
      // brought into line.
      MoveSlider(slot);
    }
    // A caller may pass null for a value it does not want; the edit is still read and brought into
    // its range.
    if (out[slot]) *out[slot] = value;
  }
  return 1;
}

bool CAdLight::IsOn(int row) {
  int on = 0;
  GetChildButtonState(Id(row), &on);
  return on != 0;
}

// Shadow blur, opacity, mode and colour are shared by all four lights, so one pressed shadow
// button is enough to enable them, and they are greyed once the last one is released. It reads
// only the shadow buttons, not whether their lights are on.
int CAdLight::EnableShadowControls() {
  bool enabled = false;
  for (int light = 0; light < 4; ++light) enabled = enabled || IsOn(kCast1 + light);
  const int on = enabled ? 1 : 0;
  const int sliders[] = {kBlurSlider, kOpacSlider};
  for (int row : sliders) {
    PictureChild(Id(row), on);
    EnableChild(Id(row), on);
  }
  // The edits are windows of their own, outside the child rows, and so need EnableWindow instead
  // of EnableChild.
  EnableWindow(edits_[kSlotBlur], on);
  EnableWindow(edits_[kSlotOpacity], on);
  const int others[] = {kOpacAdd, kOpacMin, kBlurAdd, kBlurMin, kModeFace, kModeButton, kShadowColor, kShadowColorButton};
  for (int row : others) EnableChild(Id(row), on);
  PictureChild(Id(kShadowColor), on);
  SetChildFace(Id(kModeButton), enabled ? -1 : 1);
  return 1;
}
