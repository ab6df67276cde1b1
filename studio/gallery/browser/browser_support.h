// What the browser's files share: page tables, the gallery of a page and the main frame's
// calls the browser makes.
#pragma once

#include "gallery/gallery_browser.h"

namespace gallery {

// ParameterCommands of the browser.
inline constexpr int kThumbnailChosen = 0x10000400;
inline constexpr int kNewCategory = 0x1000040a;
inline constexpr int kDeleteCategory = 0x1000040b;
inline constexpr int kRenameCategory = 0x1000040c;
inline constexpr int kPasteItem = 0x10000415;

// The page's Remove and apply commands and its category-list tool tip; 0 where none.
int RemoveCommand(int page);
int ApplyCommand(int page);
int CategoryTip(int page);

inline constexpr int kAnimationPage = 6;
inline constexpr int kEffectPage = 5;

// Closes the main window's drop-downs when there is a main window.
void CloseMainDropDowns();

// The top-left pixel of ".\System\ThumbObjBk.bmp", the frame colour of unselected thumbnails.
COLORREF ThumbnailBackground();
// Text drawn transparently at (x, y).
void DrawCaption(HDC dc, const char* text, int x, int y, COLORREF colour);

// The category list under "#Combox1": a hidden list box (control id 10) with the UI font,
// 16-pixel rows and a flat scroll bar.
inline constexpr int kGroupListId = 10;
inline constexpr int kGroupListRows = 10;
inline constexpr int kGroupListRowHeight = 16;
HWND CreateGroupList(HWND owner);
// WM_CTLCOLORLISTBOX of the category list; the brush is made once and kept in *brush.
unsigned long ColourGroupList(HDC dc, HBRUSH* brush);

}  // namespace gallery
