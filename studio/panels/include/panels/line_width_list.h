// The eight line styles of the effect style panels, cut out of ".\system\Line.gif".
#pragma once

#include "platform/gdi.h"

// Fills the owner-drawn `list` with one item of height 15 per style (item data: the normal
// picture), each with a normal and a selected 118 x 15 picture, replacing earlier pictures;
// then hides the list and selects item 0. An unreadable or too small file leaves the list
// untouched. Returns 0.
int BuildLineWidthList(HWND* owner, HWND* list, HDC normalDcs[8], HBITMAP normalBitmaps[8], void* normalBits[8],
                       HDC selectedDcs[8], HBITMAP selectedBitmaps[8], void* selectedBits[8]);

constexpr const char* kLineStripFile = ".\\system\\Line.gif";
