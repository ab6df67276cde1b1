/*
 * Turns images into GDI bitmaps and draws such bitmaps at the origin of a device context.
 */
#include <algorithm>
#include <vector>

#include "imaging/image.h"
#include "platform/gdi.h"
#include "shell/bitmap_dialogs.h"

// Returns null for an empty image or a failed allocation; otherwise the caller owns the bitmap and
// must free it with DeleteObject.
HBITMAP ImageToBitmap(const imaging::Image* image) {
  int w = imaging::Columns(image), h = imaging::Rows(image);
  if (w <= 0 || h <= 0) return nullptr;
  HDC screen = GetWindowDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  if (bitmap) {
    std::vector<BYTE> pixels(static_cast<size_t>(w) * h * 3);
    // DIB rows are padded to four bytes: a width of 5 needs 15 bytes, which rounds up to 16.
    size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    std::vector<BYTE> rows(stride * h);
    if (imaging::ExportPixels(image, 0, 0, w, h, "BGR", pixels.data())) {
      // DIB rows run from the bottom up.
      for (int r = 0; r < h; ++r)
        std::copy_n(pixels.data() + static_cast<size_t>(r) * w * 3, static_cast<size_t>(w) * 3,
                    rows.data() + (h - 1 - r) * stride);
      BITMAPINFO info{};
      info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
      SetDIBits(screen, bitmap, 0, static_cast<UINT>(h), rows.data(), &info, DIB_RGB_COLORS);
    }
  }
  ReleaseDC(nullptr, screen);
  return bitmap;
}

HBITMAP LoadImageAsBitmap(const char* path) {
  imaging::Image* image = imaging::ReadImage(path);
  if (!image) return nullptr;
  HBITMAP bitmap = ImageToBitmap(image);
  imaging::DestroyImages(image);
  return bitmap;
}

void DrawBitmapAtOrigin(HDC dc, HBITMAP bitmap) {
  if (!bitmap) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  SetMapMode(memory, GetMapMode(dc));
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  POINT size{info.bmWidth, info.bmHeight};
  // BitBlt takes logical units, so the pixel size is converted under the target's map mode, which
  // the memory DC was given as well.
  DPtoLP(dc, &size, 1);
  POINT origin{0, 0};
  DPtoLP(memory, &origin, 1);
  BitBlt(dc, 0, 0, size.x, size.y, memory, origin.x, origin.y, SRCCOPY);
  // The bitmap must be deselected first, since GDI will not delete one that is still selected into
  // a DC.
  SelectObject(memory, old);
  DeleteDC(memory);
}
