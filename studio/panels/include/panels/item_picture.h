// A picture of a drop-list item: a memory DC holding a top-down 32-bit DIB section.
#pragma once

#include "platform/gdi.h"

// Replaces *dc and *bitmap (deleting the old ones) by a w x h picture of `bgra` rows (top row
// first, 4 bytes a pixel); *bits receives the DIB's memory. FALSE when it cannot be made.
BOOL MakeItemPicture(HDC screen, int w, int h, const void* bgra, HDC* dc, HBITMAP* bitmap, void** bits);
// Deletes a picture made by MakeItemPicture and clears the handles.
void FreeItemPicture(HDC* dc, HBITMAP* bitmap, void** bits);
