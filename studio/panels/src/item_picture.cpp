/*
 * Keeps a picture as a memory DC, a 32-bit bitmap selected into it and a pointer to the bitmap's
 * pixels. Making one replaces what the caller's handles hold, so they must start null or valid;
 * freeing nulls all three.
 */
#include "panels/item_picture.h"

#include <cstring>

BOOL MakeItemPicture(HDC screen, int w, int h, const void* bgra, HDC* dc, HBITMAP* bitmap, void** bits) {
  // The DC goes first, because a bitmap still selected into a DC cannot be deleted.
  if (*dc) DeleteDC(*dc);
  *dc = CreateCompatibleDC(screen);
  if (*bitmap) DeleteObject(*bitmap);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  // A negative height makes the rows run top-down, as the copied pixels do.
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  *bits = nullptr;
  *bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, bits, nullptr, 0);
  if (!*dc || !*bitmap || !*bits) return FALSE;
  SelectObject(*dc, *bitmap);
  std::memcpy(*bits, bgra, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  return TRUE;
}

void FreeItemPicture(HDC* dc, HBITMAP* bitmap, void** bits) {
  if (*dc) DeleteDC(*dc);
  if (*bitmap) DeleteObject(*bitmap);
  *dc = nullptr;
  *bitmap = nullptr;
  *bits = nullptr;
}
