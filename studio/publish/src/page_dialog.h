// What the dialogs hosting a studio page do alike.
#pragma once

#include "platform/windowing.h"

// WM_INITDIALOG of a page dialog: the locale font on the dialog and its children (kept in
// the dialog's user data), the program folder current, the template's OK and Cancel hidden.
void InitPageDialog(HWND dialog);
// Sizes the dialog to the page and centres it over the main window.
void CentrePageDialog(HWND dialog, HWND page);
// WM_DESTROY: deletes the font.
void EndPageDialog(HWND dialog);
// Presses the player bar's Play again when playback was paused for the dialog.
void ResumePausedPlayback();
