/*
 * Gives page dialogs shared setup, centring and teardown; the font handle kept from initialisation
 * until destruction is what ties the calls together.
 */
#include "page_dialog.h"

#include "platform/dialogs.h"
#include "scene/dialog_font.h"
#include "scene/playback.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

void InitPageDialog(HWND dialog) {
  SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(ApplyLocaleDialogFont(dialog)));
  SetCurrentDirectory(g_appFolder);
  for (int button : {IDOK, IDCANCEL})
    if (HWND child = GetDlgItem(dialog, button)) ShowWindow(child, SW_HIDE);
}

void CentrePageDialog(HWND dialog, HWND page) {
  HWND reference = GetParent(dialog);
  if (!reference) reference = dialog;
  CenterWindowOver(&reference, &page, &dialog);
}

void EndPageDialog(HWND dialog) {
  if (HFONT font = reinterpret_cast<HFONT>(GetWindowLongPtr(dialog, DWLP_USER))) DeleteObject(font);
  // With the slot cleared, a second call finds null and deletes nothing.
  SetWindowLongPtr(dialog, DWLP_USER, 0);
}

void ResumePausedPlayback() {
  if (g_pausedPlayback != 1) return;
  ClickPlayerButton("Play");
  // Clearing the flag keeps a later call from pressing Play again.
  g_pausedPlayback = 0;
}
