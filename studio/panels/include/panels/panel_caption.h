// The one-line texts panels draw into their picture children.
#pragma once

#include "platform/gdi.h"

// `text` at (x, 0) in the UI font on a transparent background.
void DrawPanelCaption(HDC dc, int x, const char* text, COLORREF colour);
