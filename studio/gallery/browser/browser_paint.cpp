// Painting the browser's captions and thumbnails.
#include <cstring>

#include "browser_support.h"
#include "shell/shell_globals.h"

using namespace gallery;

namespace {

void DrawText(HDC dc, const char* text, int x, int y, COLORREF colour) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

// Writes a one-pixel frame into a top-down 32-bit bitmap.
void DrawFrame(void* bits, int width, int height, COLORREF colour) {
  auto* pixels = static_cast<unsigned char*>(bits);
  auto put = [&](int x, int y) {
    unsigned char* p = pixels + (static_cast<size_t>(y) * width + x) * 4;
    p[0] = GetBValue(colour);
    p[1] = GetGValue(colour);
    p[2] = GetRValue(colour);
  };
  for (int x = 0; x < width; ++x) {
    put(x, 0);
    put(x, height - 1);
  }
  for (int y = 0; y < height; ++y) {
    put(0, y);
    put(width - 1, y);
  }
}

}  // namespace

int CGalleryBrowser::AfterChildPaint(int index, const char*, HDC hdc) {
  HGDIOBJ oldFont = g_hUiFont ? SelectObject(hdc, g_hUiFont) : nullptr;
  RECT rect = {};
  GetChildRect(index, &rect);
  int width = rect.right - rect.left + 1;
  switch (index) {
    case BC_CAPTION: DrawText(hdc, m_caption, 3, 1, 0x00C8C8C8); break;
    case BC_TITLE: {
      TEXTMETRIC metrics = {};
      GetTextMetrics(hdc, &metrics);
      int textWidth = metrics.tmAveCharWidth * static_cast<int>(std::strlen(m_title));
      DrawText(hdc, m_title, (width - textWidth) / 2, 1, RGB(255, 255, 255));
      break;
    }
    case BC_PAGE_NUMBER: DrawText(hdc, m_pageText, 1, 1, RGB(255, 255, 255)); break;
    case BC_NAME: {
      SIZE size = {};
      GetTextExtentPoint32(hdc, m_nameBox, static_cast<int>(std::strlen(m_nameBox)), &size);
      DrawText(hdc, m_nameBox, (width - size.cx) / 2, 1, RGB(255, 255, 255));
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
        DrawFrame(slot.bits, slot.width, slot.height, SlotFrameColor(index));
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
