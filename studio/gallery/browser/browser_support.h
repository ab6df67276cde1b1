// What the browser's files share: page tables, the gallery of a page and the main frame's
// calls the browser makes.
#pragma once

#include "gallery/gallery.h"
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
// Adds the names of the gallery's first `groupCount` categories to the list.
void FillGroupNames(HWND list, const CGallery* gallery, int groupCount);

// The screen controls, children 0 ("|Scr"), 1 ("UpBut") and 2 ("DownBut") of both browser
// skins. The scroll bar ranges over the screens; it is shown and enabled only with more than
// one. A button that cannot move is greyed and disabled.
void SetScreenScroll(CContent& browser, int screen, int lastScreen);
void EnableScreenButtons(CContent& browser, int screen, int lastScreen);

// WM_CTLCOLORLISTBOX of the category list; the brush is made once and kept in *brush.
unsigned long ColourGroupList(HDC dc, HBRUSH* brush);

}  // namespace gallery
