// What every panel does with its window's messages and its children's clicks.
#include "panels/page_panel.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace {

// One row per control message. With setsText false the text colour already in the device context
// is kept, and the text field is not used.
struct ColourRule {
  UINT msg;
  COLORREF background;
  COLORREF text;
  bool setsText;
};

}  // namespace

// Returns the brush for the control's background, or 0 when no rule applies.
unsigned long CPagePanel::ControlColour(UINT msg, HDC dc) {
  const ColourRule rules[] = {
      {WM_CTLCOLOREDIT, kEditBackground, kEditText, true},
      {WM_CTLCOLORSTATIC, kStaticBackground, 0, false},
      {WM_CTLCOLORLISTBOX, listColours_ == ListColours::Grey ? kListBackground : kEditBackground,
       listColours_ == ListColours::Grey ? kListText : kEditText, true},
  };
  for (const ColourRule& rule : rules) {
    if (rule.msg != msg) continue;
    // A panel without list colours leaves here, before the device context or the brush is touched.
    if (msg == WM_CTLCOLORLISTBOX && listColours_ == ListColours::None) return 0;
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, rule.background);
    if (rule.setsText) SetTextColor(dc, rule.text);
    // The panel owns one brush at a time. Dropping the old one here keeps repeated paint messages
    // from piling up GDI objects.
    if (brush_) DeleteObject(brush_);
    brush_ = CreateSolidBrush(rule.background);
    return reinterpret_cast<unsigned long>(brush_);
  }
  return 0;
}

unsigned long CPagePanel::BeforeProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND: {
      // A control notification carries its code in the high word, so a value above 0xFFFF is not
      // taken for an edit command id.
      if (wParam > 0xFFFF) return 0;
      int slot = EditSlotOfCommand(static_cast<int>(wParam));
      // An edit command id the panel does not own keeps its value.
      if (slot < 0) return static_cast<unsigned long>(lParam);
      return static_cast<unsigned long>(static_cast<long>(OnEditCommand(slot, static_cast<int>(lParam))));
    }
    case WM_TIMER:
      // A timer message can still be queued when SpinRelease kills the timer; the repeating_ test
      // keeps it from stepping once more.
      if (wParam == kSpinTimerId && repeating_) SpinTick();
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
      return ControlColour(msg, reinterpret_cast<HDC>(wParam));
    default:
      return 0;
  }
}

// A spin arrow is tried first, then a plain command. A child outside the panel's table has a
// negative index and reaches neither, but the click still counts as handled.
int CPagePanel::ChildClick(int index, const char* /*name*/) {
  DefaultPanelClick();
  int command = ChildIndex(index);
  int direction = 0;
  int slot = ArrowSlot(command, &direction);
  if (slot >= 0) SpinClick(slot, direction);
  else if (command >= 0) OnCommand(command);
  return 1;
}

int CPagePanel::ChildMouseDown(int index, const char*, short, short, short) {
  int direction = 0;
  int slot = ArrowSlot(ChildIndex(index), &direction);
  if (slot >= 0) SpinPress(slot, direction);
  return 1;
}

int CPagePanel::ChildMouseUp(int index, const char*, short, short, short) {
  int direction = 0;
  if (ArrowSlot(ChildIndex(index), &direction) >= 0) SpinRelease();
  return 1;
}
