/*
 * Draws one line of text at the top edge of a device context in the shared UI font, then selects
 * the previous font again; the transparent background mode and the text colour stay set.
 */
#include "panels/panel_caption.h"

#include <cstring>

#include "shell/shell_globals.h"

void DrawPanelCaption(HDC dc, int x, const char* text, COLORREF colour) {
  HGDIOBJ previous = SelectObject(dc, g_hUiFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  TextOut(dc, x, 0, text, static_cast<int>(std::strlen(text)));
  SelectObject(dc, previous);
}
