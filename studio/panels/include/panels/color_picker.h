// The studio's one colour chooser and the colour swatches the panels paint.
#pragma once

#include "platform/gdi.h"

// Runs the colour dialog owned by `owner`, opening on white with the run's 16 custom colours;
// the chosen colour, or -1 when the user cancels.
COLORREF PickColor(HWND owner);
UINT_PTR CALLBACK ColorDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The custom colours every colour dialog of the run shares (16, black at start).
COLORREF* CustomColors();
// Turns *rect into (0, 0, width, height) and fills it with the colour. Returns 1.
int FillColorSwatch(HDC* dc, RECT* rect, COLORREF* colour);
