// The style panel family: set-up from the member's layout, the values it shows and commits.
#include "effects/style_panel.h"

#include <cstdlib>

#include "panels/color_picker.h"
#include "panels/item_picture.h"
#include "panels/line_width_list.h"
#include "platform/controls.h"

namespace {

// Drives every layout-based style panel. The layout names children; RowOf turns a name into its
// table row (-1 for null or unknown), and Id turns the row into the skin's child. The constructor
// builds the child and edit tables, and SetData binds them once the window exists. Data then runs
// two ways: SetParameter, SetPicture and SetToggle put scene values into the controls, while
// clicks, sliders and typed numbers update the stored values and send commands. AfterChildPaint
// draws swatches, line and preview from that stored state.
int RowOf(const std::vector<const char*>& children, const char* name) {
  if (!name) return -1;
  for (size_t i = 0; i < children.size(); ++i)
    if (std::string_view(children[i]) == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

CStylePanel::CStylePanel(const StylePanelLayout& layout) : layout_(layout) {
  // The main window is the parent of the host, which is this panel's parent.
  subPanel_ = true;
  // A child's position in the layout is also its command index, so OnCommand can compare its
  // argument with Row.
  for (size_t i = 0; i < layout.children.size(); ++i) childRows_.push_back({layout.children[i], static_cast<int>(i), -1});
  for (const StyleEditLayout& e : layout.edits)
    editRows_.push_back({Row(e.place), Row(e.up), Row(e.down), e.editId, FALSE, e.chars, e.command, Row(e.slider)});
  colours_.assign(layout.swatches.size(), 0xC8C8C8);
  // Both vectors are filled before their data pointers are passed on, since further growth would
  // move the elements.
  Describe(childRows_.data(), static_cast<int>(childRows_.size()), editRows_.data(), static_cast<int>(editRows_.size()));
}

CStylePanel::~CStylePanel() { FreeItemPicture(&previewDc_, &previewBitmap_, &previewBits_); }

HWND CStylePanel::CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin) {
  HWND window = CPagePanel::CreatePanel(parent, x, y, folder, skin);
  // The base call comes first because owner_ is the starting point for the extra step up.
  if (layout_.tab) owner_ = GetParent(owner_);
  return window;
}

int CStylePanel::Row(const char* child) const { return RowOf(layout_.children, child); }

int CStylePanel::SetData() {
  SetColumn(layout_.columns);
  BindChildTable();
  for (const StyleSwatchLayout& s : layout_.swatches) CreateCustomImage(Id(Row(s.face)));
  if (layout_.listPicture) CreateCustomImage(Id(Row(layout_.listPicture)));
  if (layout_.texture) CreateCustomImage(Id(Row(layout_.texture)));
  CreateNumberEdits();
  for (size_t slot = 0; slot < edits_.size(); ++slot) {
    // Until the first SetParameter, every edit runs from 0 to 100 in steps of 1 with value 0. The
    // arguments are step, maximum, minimum, value, unlike the slider's minimum, maximum, step.
    SetRangedValue(&ranges_[slot], 1, 100, 0, 0);
    const int slider = Id(editRows_[slot].sliderRow);
    SetChildScrollRange(slider, 0, 100, 1);
    SetChildScrollValue(slider, 0);
  }
  // The list is placed by the rectangles of bound children, so it is made after the table is
  // bound.
  if (HasList()) CreateList();
  const ToolTipEntry tip[] = {{Row(layout_.tipChild), layout_.tipText}};
  if (tip[0].row >= 0) SetToolTipTexts(tip, 1, layout_.tipBuffer);
  return 1;
}

void CStylePanel::CreateList() {
  RECT picture{}, button{};
  GetChildRect(Id(Row(layout_.listPicture)), &picture);
  GetChildRect(Id(Row(layout_.listButton)), &button);
  // The list hangs under the picture and spans picture and button: a picture from 10 to 115 and a
  // button 15 wide give left 9 and width 105 + 15 + 5 = 125.
  const CDropList::Place place{picture.left - 1, picture.bottom + 3,
                               (picture.right - picture.left) + (button.right - button.left) + 5, kLineListHeight};
  HWND list = list_.Create(panelWindow_, instance_, place, true, 15);
  // Without a list window no callbacks are set, and the rest of the panel still works.
  if (!list) return;
  BuildLineWidthList(&panelWindow_, &list, list_.normalDcs, list_.normalBitmaps, list_.normalBits, list_.selectedDcs,
                     list_.selectedBitmaps, list_.selectedBits);
  list_.Finish(8);
  list_.onChoose = [this](int item) {
    // The row is stored before the command goes out, so a repaint that the command causes already
    // draws the new line.
    row_ = item;
    SendParameter(layout_.listCommand, static_cast<int>(ControlValue(item)));
  };
  list_.onOpenChanged = [this](bool open) { CoverChildren(open); };
}

void CStylePanel::CoverChildren(bool open) {
  for (const char* name : layout_.covered) EnableChild(Id(Row(name)), open ? 0 : 1);
  // Pictures under the open list are hidden; closing shows and repaints them.
  for (const StyleSwatchLayout& s : layout_.swatches) PictureChild(Id(Row(s.face)), open ? 0 : 1);
  // Without a loaded preview there is nothing to draw, so the texture child is left as it is.
  if (layout_.texture && previewDc_) PictureChild(Id(Row(layout_.texture)), open ? 0 : 1);
  if (open) {
    SetFocus(list_.list());
  } else {
    InvalidateChild(Id(Row(layout_.listPicture)));
  }
}

int CStylePanel::CloseDropList() {
  if (list_.IsOpen()) list_.Close();
  return 1;
}

int CStylePanel::Click() {
  DefaultPanelClick();
  CloseDropList();
  return 1;
}

void CStylePanel::SendEdit(int slot) {
  // ControlValue adds the flag 0x1000000 to the low 16 bits, so a value of 50 is sent as
  // 0x1000032.
  SendParameter(layout_.edits[static_cast<size_t>(slot)].command,
                static_cast<int>(ControlValue(ranges_[static_cast<size_t>(slot)].value)));
}

void CStylePanel::ReportEditValue(int slot) {
  MoveSlider(slot);
  SendEdit(slot);
}

int CStylePanel::OnEditCommand(int slot, int typed) {
  RangedValue& rv = ranges_[static_cast<size_t>(slot)];
  // GetValues passes every box through here, so an unchanged number normally sends nothing;
  // sendsUnchanged lifts that for layouts that need the command anyway.
  if (typed == rv.value && !layout_.sendsUnchanged) return typed;
  ClampEditValue(&typed, &rv, edits_[static_cast<size_t>(slot)]);
  MoveSlider(slot);
  SendEdit(slot);
  // The stored value is returned, as it can differ from the typed one after clamping.
  return rv.value;
}

void CStylePanel::PickSwatch(int swatch) {
  const COLORREF picked = PickColor(owner_);
  // All bits set marks a cancelled dialog; a real colour uses only the low 24 bits.
  if (picked != static_cast<COLORREF>(-1)) {
    SendParameter(layout_.swatches[static_cast<size_t>(swatch)].command, static_cast<int>(ColourValue(picked)));
    colours_[static_cast<size_t>(swatch)] = picked & 0xFFFFFF;
  }
  const int face = Id(Row(layout_.swatches[static_cast<size_t>(swatch)].face));
  // This also runs after a cancelled pick, when the swatch keeps its earlier colour.
  PictureChild(face, 0);
  PictureChild(face, 1);
}

int CStylePanel::OnCommand(int row) {
  const bool listChild = HasList() && (row == Row(layout_.listPicture) || row == Row(layout_.listButton));
  const bool wasOpen = list_.IsOpen();
  // A click on any other child closes an open list before its own action; the list's picture and
  // button are left out because they toggle it below.
  if (!listChild) CloseDropList();
  if (row == Row("reset")) {
    SendParameter(layout_.resetCommand, 0);
    return 1;
  }
  if (listChild) {
    if (wasOpen) list_.Close();
    else list_.Open();
    return 1;
  }
  for (size_t slot = 0; slot < editRows_.size(); ++slot) {
    if (editRows_[slot].sliderRow != row) continue;
    int value = 0;
    GetChildScrollValue(Id(row), &value);
    // The slider has the same limits as the edit, set together in SetParameter, so its position is
    // stored without clamping.
    ranges_[slot].value = value;
    ShowEditValue(edits_[slot], value);
    SendEdit(static_cast<int>(slot));
    return 1;
  }
  for (size_t s = 0; s < layout_.swatches.size(); ++s) {
    // The swatch's face and its button both open the colour dialog.
    if (row == Row(layout_.swatches[s].face) || row == Row(layout_.swatches[s].button)) {
      PickSwatch(static_cast<int>(s));
      return 1;
    }
  }
  if (layout_.toggle && row == Row(layout_.toggle)) {
    int on = 0;
    GetChildButtonState(Id(row), &on);
    SendParameter(layout_.toggleCommand, on);
    // The dependent child follows the click at once, without waiting for the scene to call
    // SetToggle.
    if (layout_.toggleEnables) EnableChild(Id(Row(layout_.toggleEnables)), on);
  } else if (layout_.textureButton && row == Row(layout_.textureButton)) {
    SendParameter(layout_.textureCommand, 0);
  }
  return 1;
}

int CStylePanel::SetParameter(int id, int value, int max, int min, int step) {
  for (size_t slot = 0; slot < edits_.size(); ++slot) {
    if (layout_.edits[slot].setter != id) continue;
    RangedValue& rv = ranges_[slot];
    SetRangedValue(&rv, step, max, min, value);
    // The box and slider show what the range holds, not the raw argument.
    ShowEditValue(edits_[slot], rv.value);
    const int slider = Id(editRows_[slot].sliderRow);
    // The range is set before the value, because a value of 150 could be cut by an earlier range
    // of 0 to 100.
    SetChildScrollRange(slider, min, max, step);
    SetChildScrollValue(slider, rv.value);
  }
  return 1;
}

int CStylePanel::SetPicture(int id, int colour, int row) {
  for (size_t s = 0; s < layout_.swatches.size(); ++s) {
    if (layout_.swatches[s].setter != id) continue;
    // Only the low 24 bits are colour, so 0x1FF8000 is kept as 0xFF8000.
    colours_[s] = static_cast<COLORREF>(colour) & 0xFFFFFF;
    InvalidateChild(Id(Row(layout_.swatches[s].face)));
  }
  if (HasList()) {
    // A row outside the eight line widths (a damaged file) selects nothing and draws nothing.
    row_ = row;
    SendMessage(list_.list(), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    InvalidateChild(Id(Row(layout_.listPicture)));
  }
  return 1;
}

int CStylePanel::SetToggle(BOOL state) {
  if (layout_.toggle) SetChildButtonState(Id(Row(layout_.toggle)), state ? 1 : 0);
  if (layout_.toggleEnables) EnableChild(Id(Row(layout_.toggleEnables)), state ? 1 : 0);
  return 1;
}

int CStylePanel::GetValues() {
  for (size_t slot = 0; slot < edits_.size(); ++slot) {
    // There is room for six characters and the terminator, which WM_GETTEXT counts in its size.
    char text[7] = {};
    SendMessage(edits_[slot], WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    // An empty box reads as 0 and is then treated like a typed 0.
    const int typed = std::atoi(text);
    // The number has been read by now, so stripping changes only the display: "007" counts as 7
    // either way.
    StripLeadingZeros(edits_[slot]);
    OnEditCommand(static_cast<int>(slot), typed);
  }
  return 1;
}

unsigned long CStylePanel::BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  unsigned long result = 0;
  // The drop list sees each message first; one that it handles does not reach the base class.
  if (HasList() && list_.Handle(msg, wParam, lParam, &result)) return result;
  // wParam is nonzero only when the window is being shown, so hiding a tab does not move the
  // focus.
  if (msg == WM_SHOWWINDOW && layout_.tab && wParam && !edits_.empty()) {
    SetFocus(edits_[0]);
    return 0;
  }
  return CPagePanel::BeforeProc(hwnd, msg, wParam, lParam);
}

int CStylePanel::AfterChildPaint(int index, const char*, HDC dc) {
  if (index < 0) return 1;
  if (HasList() && index == Id(Row(layout_.listPicture))) {
    // SetPicture stores the row unchecked, so it is bounded here before it indexes the line
    // pictures. The 118 by 15 source is squeezed into 105 by 15.
    if (row_ >= 0 && row_ < 8 && list_.normalDcs[row_])
      StretchBlt(dc, 0, 0, kLinePictureWidth, kLinePictureHeight, list_.normalDcs[row_], 0, 0, 118, 15, SRCCOPY);
    return 1;
  }
  for (size_t s = 0; s < layout_.swatches.size(); ++s) {
    if (index != Id(Row(layout_.swatches[s].face))) continue;
    RECT r{};
    GetChildRect(index, &r);
    FillColorSwatch(&dc, &r, &colours_[s]);
    return 1;
  }
  // Before the first picture is loaded previewDc_ is null and nothing is drawn. By default a 36
  // pixel square is painted at 35.
  if (layout_.texture && index == Id(Row(layout_.texture)) && previewDc_)
    StretchBlt(dc, 0, 0, layout_.previewShown, layout_.previewShown, previewDc_, 0, 0, layout_.previewSide,
               layout_.previewSide, SRCCOPY);
  return 1;
}
