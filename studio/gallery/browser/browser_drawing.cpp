// What both browsers draw alike: captions, the thumbnail frame colour and the category list.
#include <cstring>

#include "browser_support.h"
#include "imaging/image.h"
#include "platform/controls.h"
#include "shell/shell_globals.h"

namespace gallery {

// Holds small drawing helpers for colours, captions and the group list control.
// ThumbnailBackground reads one pixel of a bitmap and gives black if the file cannot be read.
// CreateGroupList returns a hidden list whose colours ColourGroupList supplies when the owner
// window is asked for them.
COLORREF ThumbnailBackground() {
  imaging::Image* image = imaging::ReadImage(".\\System\\ThumbObjBk.bmp");
  unsigned char bgra[4] = {};
  if (image) imaging::ExportPixels(image, 0, 0, 1, 1, "BGRA", bgra);
  imaging::DestroyImages(image);
  // The pixel is exported as blue, green, red, alpha, so red is at index 2.
  return RGB(bgra[2], bgra[1], bgra[0]);
}

void DrawCaption(HDC dc, const char* text, int x, int y, COLORREF colour) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

HWND CreateGroupList(HWND owner) {
  HWND list = CreateWindowEx(WS_EX_WINDOWEDGE, "LISTBOX", "",
                             WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT, 0, 0,
                             1, 1, owner, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kGroupListId)), nullptr, nullptr);
  if (!list) return nullptr;
  SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(g_hUiFont), 0);
  SendMessage(list, LB_SETITEMHEIGHT, 0, kGroupListRowHeight);
  InitializeFlatSB(list);
  ShowWindow(list, SW_HIDE);
  return list;
}

unsigned long ColourGroupList(HDC dc, HBRUSH* brush) {
  SelectObject(dc, g_hUiFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 0x000A0A0A);
  // The brush is made on the first call and kept by the caller, since a new one for every repaint
  // would use up GDI handles.
  if (!*brush) *brush = CreateSolidBrush(0x00888C86);
  return reinterpret_cast<unsigned long>(*brush);
}

}  // namespace gallery
