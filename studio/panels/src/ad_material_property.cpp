// The material property sub-panel: specular and gloss with sliders, and the material colour.
#include <cstdlib>

#include "panels/ad_material.h"
#include "panels/color_picker.h"

namespace {

// The specular slider's child name.
constexpr char kSpecularSlider[] = "|sp" "ec";

ChildEntry g_propertyTable[CAdMaterialProperty::kRows] = {
    {"specMin", 0, -1}, {"specAdd", 1, -1}, {kSpecularSlider, 2, -1},  {"#SpecNo", 3, -1}, {"glosMin", 4, -1},
    {"gloAdd", 5, -1},  {"|glo", 6, -1},    {"#GloNo", 7, -1}, {"#CCom", 8, -1},   {"CComBut", 9, -1},
};

// Rows without spin arrows hold -1 in the second and third members. The order of entries is the
// slot order, which kSetterIds, ranges_ and edits_ share, so a new edit has to be added at the
// same place in each.
const NumberEditSpec kEdits[CAdMaterialProperty::kSlots] = {
    {CAdMaterialProperty::kSpecNo, -1, -1, 100, FALSE, 4, 0x10000436, CAdMaterialProperty::kSpec},
    {CAdMaterialProperty::kGloNo, -1, -1, 101, FALSE, 4, 0x10000437, CAdMaterialProperty::kGlo},
};

// Ids the scene side uses to set a slot. They differ from the parameterId values in kEdits, which
// StepSlider sends out.
constexpr int kSetterIds[CAdMaterialProperty::kSlots] = {0x10000427, 0x10000428};
constexpr int kColorCommand = 0x10000432;
const ToolTipEntry kToolTips[] = {{CAdMaterialProperty::kCComBut, 5111}};

}  // namespace

CAdMaterialProperty::CAdMaterialProperty() { Describe(g_propertyTable, kRows, kEdits, kSlots); }

int CAdMaterialProperty::SetData() {
  SetColumn(0);
  BindChildTable();
  CreateCustomImage(Id(kCCom));
  CreateNumberEdits();
  color_ = kStartColor;
  for (int slot = 0; slot < kSlots; ++slot) {
    // Mind the argument order: the ranged value takes step, max, min, value, while the scroll
    // range below takes min, max, step.
    SetRangedValue(&ranges_[static_cast<size_t>(slot)], 1, 100, 0, 0);
    ShowEditValue(edits_[static_cast<size_t>(slot)], 0);
    SetChildScrollRange(Id(kEdits[slot].sliderRow), 0, 100, 1);
    SetChildScrollValue(Id(kEdits[slot].sliderRow), 0);
  }
  SetToolTipTexts(kToolTips, 1);
  return 1;
}

// Translates a setter id into the slot's parameterId before the base class handles it, so
// 0x10000427 arrives there as 0x10000436. Other ids are ignored, and the result is 1 either way.
int CAdMaterialProperty::SetParameter(int id, int value, int max, int min, int step) {
  for (int slot = 0; slot < kSlots; ++slot)
    if (kSetterIds[slot] == id) CPagePanel::SetParameter(kEdits[slot].parameterId, value, max, min, step);
  return 1;
}

// Changes only the panel's own colour and repaints the swatch. Nothing is sent to the owner,
// unlike a colour picked in OnCommand.
int CAdMaterialProperty::SetColor(COLORREF color) {
  color_ = color;
  InvalidateChild(Id(kCCom));
  return 1;
}

// Commits typed text that has not reached ranges_ yet, then hands out the stored values. Empty
// text reads as 0. Either pointer may be null, and that slot is still committed.
int CAdMaterialProperty::GetValues(int* specular, int* gloss) {
  int* outs[kSlots] = {specular, gloss};
  for (int slot = 0; slot < kSlots; ++slot) {
    HWND edit = edits_[static_cast<size_t>(slot)];
    RangedValue& rv = ranges_[static_cast<size_t>(slot)];
    char text[kNumberEditReadChars + 1] = {};
    GetWindowText(edit, text, sizeof text);
    int typed = std::atoi(text);
    // Text such as 007 already equals a stored 7, so the branch below would not rewrite it.
    StripLeadingZeros(edit);
    if (typed != rv.value) {
      ClampEditValue(&typed, &rv, edit);
      MoveSlider(slot);
    }
    if (outs[slot]) *outs[slot] = rv.value;
  }
  return 1;
}

// A delta of 0 means the slider itself was moved, so its position is taken as it stands. Otherwise
// the value moves by one and stops at the bounds: at 100 with a maximum of 100, a step up stays at
// 100 and is still sent.
void CAdMaterialProperty::StepSlider(int slot, int delta) {
  const int slider = Id(kEdits[slot].sliderRow);
  int value = 0, min = 0, max = 0, page = 0;
  GetChildScrollValue(slider, &value);
  GetChildScrollRange(slider, &min, &max, &page);
  if (delta) value = delta < 0 ? (value > min ? value - 1 : min) : (value < max ? value + 1 : max);
  SetChildScrollValue(slider, value);
  // Kept equal to the edit text, so that GetValues sees no difference to clamp.
  ranges_[static_cast<size_t>(slot)].value = value;
  ShowEditValue(edits_[static_cast<size_t>(slot)], value);
  SendParameter(kEdits[slot].parameterId, value);
}

int CAdMaterialProperty::OnCommand(int row) {
  switch (row) {
    case kSpecMin: StepSlider(kSpecular, -1); break;
    case kSpecAdd: StepSlider(kSpecular, 1); break;
    case kSpec: StepSlider(kSpecular, 0); break;
    case kGlosMin: StepSlider(kGloss, -1); break;
    case kGloAdd: StepSlider(kGloss, 1); break;
    case kGlo: StepSlider(kGloss, 0); break;
    case kCCom:
    case kCComBut: {
      COLORREF chosen = PickColor(owner_);
      // PickColor returns -1 when no colour was chosen, and then color_ stays as it was.
      if (chosen != static_cast<COLORREF>(-1)) {
        color_ = chosen;
        SendParameter(kColorCommand, static_cast<int>(chosen));
      }
      InvalidateChild(Id(kCCom));
      break;
    }
    default: break;
  }
  return 1;
}

unsigned long CAdMaterialProperty::BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SHOWWINDOW) {
    // wParam is nonzero when the window is being shown. The other tests cover a show message that
    // comes before the edits exist.
    if (wParam && !edits_.empty() && edits_[0]) SetFocus(edits_[0]);
    return 0;
  }
  if (msg == WM_TIMER) return 0;  // no auto-repeat here
  return CPagePanel::BeforeProc(hwnd, msg, wParam, lParam);
}

// Paints the swatch from local copies, because FillColorSwatch takes pointers and moves the
// rectangle to the origin.
int CAdMaterialProperty::AfterChildPaint(int index, const char*, HDC hdc) {
  if (index != Id(kCCom) || !hdc) return 1;
  RECT r{};
  GetChildRect(index, &r);
  COLORREF color = color_;
  return FillColorSwatch(&hdc, &r, &color);
}
