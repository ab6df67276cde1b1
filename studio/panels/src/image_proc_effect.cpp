// The glow and drop-shadow sub-panels: an on toggle, a colour and value rows usable only while
// the effect is on; choosing a colour while it is off switches it on first.
#include "panels/ad_image_proc.h"
#include "panels/color_picker.h"
#include "panels/scroll_place.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace {

// kGlowRows and kGlowLayout address these entries by row number, so inserting or moving one means
// renumbering both.
ChildEntry g_glowTable[CImageProcGlow::kRows] = {
    {"reset", 0, -1},   {"%on", 1, -1},    {"#color", 2, -1}, {"color1", 3, -1},
    {"#Blubin", 4, -1}, {"blurMin", 5, -1}, {"blurAdd", 6, -1}, {"|Bri", 7, -1},
    {"#Ranbin", 8, -1}, {"RanMin", 9, -1},  {"RanAdd", 10, -1}, {"|Con", 11, -1},
};
// Each entry names its edit, minus, plus and scroll rows, then the edit command, the signed flag,
// the id SetParameter matches and the command StepRow sends. The first line therefore ties rows 4
// to 7 together, and a sync carrying 0x10000527 lands there.
const ValueRow kGlowRows[2] = {
    {4, 5, 6, 7, 156, FALSE, 0x10000527, 0x10000534},
    {8, 9, 10, 11, 157, FALSE, 0x10000528, 0x10000535},
};

// The value rows come before the colour here, unlike in the glow table, so the two tables need
// different row numbers in their layouts.
ChildEntry g_shadowTable[CImageProcShadow::kRows] = {
    {"reset", 0, -1},    {"%on", 1, -1},      {"#BluNo", 2, -1},   {"blurMin", 3, -1},  {"blurAdd", 4, -1},
    {"|Blur", 5, -1},    {"#OpacNo", 6, -1},  {"OpacMin", 7, -1},  {"OpacAdd", 8, -1},  {"|Opac", 9, -1},
    {"#offxNo", 10, -1}, {"offxMin", 11, -1}, {"offxAdd", 12, -1}, {"|offx", 13, -1},   {"#offyNo", 14, -1},
    {"offyMin", 15, -1}, {"offyAdd", 16, -1}, {"|offy", 17, -1},   {"#color", 18, -1},  {"color1", 19, -1},
};
// The two offset rows are signed, so their edit boxes accept a minus; the blur and opacity boxes
// take digits only.
const ValueRow kShadowRows[4] = {
    {2, 3, 4, 5, 156, FALSE, 0x10000529, 0x1000053e},
    {6, 7, 8, 9, 162, FALSE, 0x1000052a, 0x1000053f},
    {10, 11, 12, 13, 163, TRUE, 0x1000052b, 0x10000541},
    {14, 15, 16, 17, 164, TRUE, 0x1000052c, 0x10000542},
};

// The first two numbers are table rows, the swatch and its button.
constexpr CImageProcEffect::Layout kGlowLayout{2, 3, 0x10000533, 0x10000544, 0x10000543, 255};
constexpr CImageProcEffect::Layout kShadowLayout{18, 19, 0x1000053d, 0x10000540, 0x10000545, 0};

// Step 1, maximum 100, minimum 0, value 0; the maximum stands before the minimum.
constexpr RangedValue kStartRange{1, 100, 0, 0};

}  // namespace

// The row count given here bounds the loops over values_ and ranges_, so it must equal the length
// of the value array.
CImageProcEffect::CImageProcEffect(const Layout& layout, ChildEntry* table, int rows, const ValueRow* values,
                                   int count)
    : layout_(layout), valueCount_(count) {
  // The base keeps the pointer to the value rows instead of copying them, so the array has to
  // outlive the panel.
  DescribeRows(table, rows, values, count);
}

// The table is bound before the first Id() lookup, and the edit boxes are created before
// EnableControls(0), which walks edits_ and would miss boxes made later.
int CImageProcEffect::SetData() {
  SetColumn(layout_.columns);
  BindChildTable();
  StartScrollRanges();
  CreateCustomImage(Id(layout_.colourRow));
  CreateNumberEdits();
  // A COLORREF is laid out as 0x00bbggrr, so this is blue 100 with no green or red.
  colour_ = 0x00640000;
  for (int slot = 0; slot < valueCount_; ++slot) {
    RangedValue start = kStartRange;
    SetRangedValue(&ranges_[static_cast<size_t>(slot)], start.step, start.max, start.min, start.value);
  }
  // The panel starts with the effect off; SetOn or a click on the toggle enables the rows later.
  EnableControls(0);
  EnableChild(Id(layout_.colourButtonRow), 0);
  const ToolTipEntry tips[] = {{kResetRow, 5105}, {layout_.colourButtonRow, 5111}};
  SetToolTipTexts(tips, 2);
  return 1;
}

// The toggle button itself holds the state, with no copy in the panel that could drift from it.
bool CImageProcEffect::IsOn() {
  int on = 0;
  GetChildButtonState(Id(kOnRow), &on);
  return on != 0;
}

// Stores the colour without calling SendParameter, unlike a colour the user picks. AfterChildPaint
// draws it on the next repaint.
int CImageProcEffect::SetColor(COLORREF colour) {
  colour_ = colour;
  // Repainted whatever the swatch's button state, so a synced colour shows at once.
  InvalidateChild(Id(layout_.colourRow));
  return 1;
}

// Brings the toggle and the controls into line without calling SendParameter; a user's click goes
// through OnOtherCommand, which does.
int CImageProcEffect::SetOn(BOOL on) {
  SetChildButtonState(Id(kOnRow), on ? 1 : 0);
  EnableControls(on);
  return 1;
}

// The reset button and the on toggle are left out on purpose: the toggle has to stay usable while
// the effect is off, or nobody could switch it on again.
int CImageProcEffect::EnableControls(BOOL enable) {
  const int on = enable ? 1 : 0;
  for (int slot = 0; slot < valueCount_; ++slot) {
    const ValueRow& row = values_[slot];
    EnableChild(Id(row.minusRow), on);
    EnableChild(Id(row.plusRow), on);
    PictureChild(Id(row.scrollRow), on);
    EnableChild(Id(row.scrollRow), on);
  }
  PictureChild(Id(layout_.colourRow), on);
  EnableChild(Id(layout_.colourRow), on);
  EnableChild(Id(layout_.colourButtonRow), on);
  // The edits are windows of their own, so the child calls above do not reach them.
  for (HWND edit : edits_) EnableWindow(edit, on);
  return 1;
}

// Gets the commands that OnCommand did not match to a value row; they are table row numbers, not
// the ids passed to SendParameter.
void CImageProcEffect::OnOtherCommand(int command) {
  if (command == kResetRow) {
    SendParameter(layout_.resetCommand, 0);
  } else if (command == kOnRow) {
    // Nothing here flips the button: its present state is taken as the user's new choice and
    // passed on as 0 or 1.
    int on = IsOn() ? 1 : 0;
    EnableChild(Id(layout_.colourButtonRow), on);
    EnableControls(on);
    SendParameter(layout_.onCommand, on);
  } else if (command == layout_.colourRow || command == layout_.colourButtonRow) {
    COLORREF chosen = PickColor(owner_);
    // All bits set marks that no colour was picked. Leaving before the switch-on below keeps a
    // cancelled choice from turning the effect on.
    if (chosen == static_cast<COLORREF>(-1)) return;
    // The on command goes out before the colour command, so the effect is already on when its new
    // colour arrives.
    if (!IsOn()) {
      EnableControls(1);
      SendParameter(layout_.onCommand, 1);
      SetChildButtonState(Id(kOnRow), 1);
    }
    colour_ = chosen;
    SendParameter(layout_.colourCommand, static_cast<int>(chosen));
    InvalidateChild(Id(layout_.colourRow));
    AfterColourChosen();
  }
}

// Fills the swatch from colour_ after the child has been painted, so a change of colour_ shows
// only once that child is invalidated.
int CImageProcEffect::AfterChildPaint(int index, const char*, HDC hdc) {
  if (index == Id(layout_.colourRow)) {
    RECT rect{};
    GetChildRect(index, &rect);
    FillColorSwatch(&hdc, &rect, &colour_);
  }
  return 1;
}

CImageProcGlow::CImageProcGlow() : CImageProcEffect(kGlowLayout, g_glowTable, kRows, kGlowRows, 2) {}

// Gives both bars the range 0 to 100 and value 0, matching the ranged values SetData sets from
// kStartRange.
void CImageProcGlow::StartScrollRanges() {
  for (int slot = 0; slot < 2; ++slot) PlaceScrollValue(*this, Id(kGlowRows[slot].scrollRow), 0, 100, 1, 0);
}

CImageProcShadow::CImageProcShadow() : CImageProcEffect(kShadowLayout, g_shadowTable, kRows, kShadowRows, 4) {}

void CImageProcShadow::StartScrollRanges() {
  // Blur and opacity bars only; the values and the offset bars keep the skin's until the
  // page sync fills them.
  SetChildScrollRange(Id(kShadowRows[0].scrollRow), 50, 200, 1);
  SetChildScrollRange(Id(kShadowRows[1].scrollRow), 50, 200, 1);
}

// Runs after the colour command has been sent, so the refreshed display follows the new colour.
// Without a main frame there is nothing to refresh.
void CImageProcShadow::AfterColourChosen() {
  CMainFrame* frame = g_pMainFrame;
  if (frame) frame->RefreshChild(frame->GetChildByName("#Display"));
}
