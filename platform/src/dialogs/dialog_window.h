// Dialog windows: the "#32770" class, creation from templates, the modal loop.
#pragma once

#include "platform/controls.h"
#include "platform/dialogs.h"

namespace platform::dialogs {

struct DialogState {
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  HFONT font = nullptr;
  bool ownsFont = false;
  int baseX = 6, baseY = 13;  // pixels per 4 horizontal and 8 vertical dialog units
  WORD defId = IDOK;
  HWND lastFocus = nullptr;
};

DialogState* StateOf(HWND dialog);
HWND CreateFromTemplate(HINSTANCE instance, const DIALOG_TEMPLATE& tpl, HWND owner, DLGPROC proc, LPARAM param);
// Runs the modal loop of a dialog made by CreateFromTemplate and destroys it. `kind` names
// the dialog in the log when a headless run closes it unanswered (0: the caller logs).
INT_PTR RunModal(HWND dialog, HWND owner, int kind);
// Posts a press of button `id` to a dialog (as a click would send it).
void PressButton(HWND dialog, int id);
// Gives a control the focus; an edit gets its whole text selected.
void FocusControl(HWND control);

}  // namespace platform::dialogs
