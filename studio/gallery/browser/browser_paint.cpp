// Painting the browser's captions and thumbnails.
#include <cstring>

#include "browser_support.h"
#include "shell/shell_globals.h"

using namespace gallery;


int CGalleryBrowser::AfterChildPaint(int index, const char*, HDC hdc) {
  HGDIOBJ oldFont = g_hUiFont ? SelectObject(hdc, g_hUiFont) : nullptr;
  RECT rect = {};
  GetChildRect(index, &rect);
  int width = rect.right - rect.left + 1;
  switch (index) {
    case BC_CAPTION: DrawCaption(hdc, m_caption, 3, 1, 0x00C8C8C8); break;
    case BC_TITLE: {
      TEXTMETRIC metrics = {};
      GetTextMetrics(hdc, &metrics);
      int textWidth = metrics.tmAveCharWidth * static_cast<int>(std::strlen(m_title));
      DrawCaption(hdc, m_title, (width - textWidth) / 2, 1, RGB(255, 255, 255));
      break;
    }
    case BC_PAGE_NUMBER: DrawCaption(hdc, m_pageText, 1, 1, RGB(255, 255, 255)); break;
    case BC_NAME: {
      SIZE size = {};
      GetTextExtentPoint32(hdc, m_nameBox, static_cast<int>(std::strlen(m_nameBox)), &size);
      DrawCaption(hdc, m_nameBox, (width - size.cx) / 2, 1, RGB(255, 255, 255));
      break;
    }
    default:
      if (IsSlot(index)) {
        Slot& slot = m_slots[index - BC_FIRST_SLOT];
        // Showing a window that is shown already would queue another paint.
        if (!slot.bitmap) {
          if (IsWindowVisible(GetChildImageHWND(index))) ShowWindow(GetChildImageHWND(index), SW_HIDE);
          break;
        }
        for (HWND window : {GetChildResponseHWND(index), GetChildImageHWND(index)})
          if (!IsWindowVisible(window)) ShowWindow(window, SW_SHOW);
        slot.DrawBorder(SlotFrameColor(index));
        int x = 0;
        int y = 0;
        if (slot.height < kThumbnailSize) y = (kThumbnailSize - slot.height) / 2;
        else if (slot.width < kThumbnailSize) x = (kThumbnailSize - slot.width) / 2;
        BitBlt(hdc, x, y, kThumbnailSize, kThumbnailSize, slot.dc, 0, 0, SRCCOPY);
      }
      break;
  }
  if (oldFont) SelectObject(hdc, oldFont);
  return 1;
}
