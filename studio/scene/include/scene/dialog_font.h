// The locale dialog font that every studio dialog sets on itself.
#pragma once

#include "platform/windowing.h"

// The locale dialog font on the dialog and all its children; the font (null when the locale
// needs none), which the dialog deletes when it is destroyed.
HFONT ApplyLocaleDialogFont(HWND dialog);
