// The light Advance panel's clicks, messages and painting.
#include "panels/ad_light.h"

#include <cstring>

#include "panels/color_picker.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace {

constexpr COLORREF kFaceText = 0x0A0A0A;
// The mode face is cleared to the list's grey before its text, like the list below it.
constexpr COLORREF kFaceBackground = 0x00888C86;

}  // namespace

int CAdLight::Click() {
  CloseDropList();
  DefaultPanelClick();
  return 1;
}

void CAdLight::ShowSwatch(int row, bool on) {
  PictureChild(Id(row), on ? 1 : 0);
  EnableChild(Id(row), on ? 1 : 0);
}

// Shared by the four light swatches and the shadow colour. Nothing is stored or sent until a
// colour has really been chosen.
void CAdLight::PickInto(int colourSlot, int swatchRow, int command) {
  COLORREF chosen = PickColor(owner_);
  // The repaint comes before the cancel test, so the windows the dialog covered are redrawn even
  // when no colour was picked.
  if (g_pMainFrame) g_pMainFrame->RepaintAll();
  // A cancelled choice comes back as -1, that is 0xFFFFFFFF, which cannot be mistaken for a colour
  // because RGB values leave the top byte zero.
  if (chosen == static_cast<COLORREF>(-1)) return;
  colours_[colourSlot] = chosen;
  SendParameter(command, static_cast<int>(chosen));
  InvalidateChild(Id(swatchRow));
}

// Copies the slider's value into the edit and then sends the panel the edit's own command, so
// slider moves and button steps take the same route from there on. SendMessage returns only after
// that command was handled.
void CAdLight::SliderToEdit(int slot, int sliderRow) {
  int value = 0;
  GetChildScrollValue(Id(sliderRow), &value);
  ShowEditValue(edits_[static_cast<size_t>(slot)], value);
  SendMessage(panelWindow_, WM_COMMAND, static_cast<WPARAM>(EditCommandOf(slot)), value);
}

// Moves by one whatever the size of delta; only its sign counts. At the end of the range the value
// stays: in 0 to 100, a step up from 99 gives 100 and another gives 100 again, yet SliderToEdit
// still reports it.
void CAdLight::StepSlider(int slot, int sliderRow, int delta) {
  int min = 0, max = 0, page = 0, value = 0;
  GetChildScrollRange(Id(sliderRow), &min, &max, &page);
  GetChildScrollValue(Id(sliderRow), &value);
  value = delta > 0 ? (value < max ? value + 1 : max) : (value > min ? value - 1 : min);
  SetChildScrollValue(Id(sliderRow), value);
  SliderToEdit(slot, sliderRow);
}

// The command is the row number of the clicked child. The four groups of light rows are tested
// first as ranges, and the single controls follow in the switch.
int CAdLight::OnCommand(int command) {
  if (command >= kLight1 && command < kLight1 + 4) {
    int light = command - kLight1;
    // Selecting a light that is off switches it on first, through its own button's click, so that
    // the selection is sent last.
    if (!IsOn(kOn1 + light)) {
      SetChildButtonState(Id(kOn1 + light), 1);
      ChildClick(Id(kOn1 + light), RowName(kOn1 + light));
    }
    SendParameter(kSelectLight, light);
    // The parameter carries the light counted from 0, while currentLight_ counts from 1: the
    // second light sends 1 and stores 2.
    currentLight_ = light + 1;
  } else if (command >= kOn1 && command < kOn1 + 4) {
    int light = command - kOn1;
    bool on = IsOn(command);
    SendParameter(kLightOnBase + light + 1, on ? 1 : 0);
    ShowSwatch(kColor1 + light, on);
    EnableShadowControls();
    EnableChild(Id(kCast1 + light), on ? 1 : 0);
  } else if (command >= kColor1 && command < kColor1 + 4) {
    int light = command - kColor1;
    PickInto(light, command, kLightColorBase + light + 1);
  } else if (command >= kCast1 && command < kCast1 + 4) {
    // The parameter ids count the lights from 1 above their base, so the third shadow button,
    // kCast1 + 2, sends kCastBase + 3.
    SendParameter(kCastBase + command - kCast1 + 1, IsOn(command) ? 1 : 0);
    EnableShadowControls();
  } else {
    switch (command) {
      case kBlurSlider: SliderToEdit(kSlotBlur, kBlurSlider); break;
      case kBlurAdd: StepSlider(kSlotBlur, kBlurSlider, 1); break;
      case kBlurMin: StepSlider(kSlotBlur, kBlurSlider, -1); break;
      case kOpacSlider: SliderToEdit(kSlotOpacity, kOpacSlider); break;
      case kOpacAdd: StepSlider(kSlotOpacity, kOpacSlider, 1); break;
      case kOpacMin: StepSlider(kSlotOpacity, kOpacSlider, -1); break;
      case kModeFace:
      case kModeButton:
        if (modeList_.IsOpen()) modeList_.Close();
        else modeList_.Open();
        break;
      case kReset: SendParameter(kResetCommand, 0); break;
      case kGet: SendParameter(kGetCommand, 0); break;
      case kShadowColor:
      case kShadowColorButton: PickInto(4, kShadowColor, kShadowColorCommand); break;
      default: break;
    }
  }
  return 1;
}

// The mode list sees each message first; what it handles ends here with its own result and does
// not reach the page panel.
unsigned long CAdLight::BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  unsigned long result = 0;
  if (modeList_.Handle(msg, wParam, lParam, &result)) return result;
  return CPagePanel::BeforeProc(hwnd, msg, wParam, lParam);
}

int CAdLight::AfterChildPaint(int index, const char*, HDC hdc) {
  RECT rect{};
  // The first four slots are the lights' swatches and the fifth is the shadow colour, in the order
  // of colours_.
  for (int slot = 0; slot < 5; ++slot) {
    int row = slot < 4 ? kColor1 + slot : kShadowColor;
    if (index != Id(row)) continue;
    GetChildRect(index, &rect);
    FillColorSwatch(&hdc, &rect, &colours_[slot]);
    return 1;
  }
  if (index == Id(kModeFace)) {
    GetChildRect(index, &rect);
    COLORREF background = kFaceBackground;
    FillColorSwatch(&hdc, &rect, &background);
    // The shared font is only borrowed: the previous one is selected back after the text, so the
    // device context does not keep g_hUiFont.
    HGDIOBJ old = g_hUiFont ? SelectObject(hdc, g_hUiFont) : nullptr;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, kFaceText);
    TextOut(hdc, 3, 0, modeText_, static_cast<int>(strlen(modeText_)));
    if (old) SelectObject(hdc, old);
  } else if (index == Id(kDisplay) && thumbDC_) {
    // The whole picture is stretched into a square, so one of 200 by 100 is drawn with its width
    // and height equal.
    StretchBlt(hdc, 0, 0, kThumbSide, kThumbSide, thumbDC_, 0, 0, thumbWidth_, thumbHeight_, SRCCOPY);
  }
  return 1;
}
