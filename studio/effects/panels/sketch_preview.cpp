// The picture of a style panel: the sketch toon panel's stroke set, the Bump tab's image.
#include "effects/style_panel.h"
#include "imaging/image.h"
#include "panels/item_picture.h"

// Reads an image file, scales it to a square of previewSide and keeps it as the bitmap that
// AfterChildPaint draws. An empty path hides the picture; an unreadable file leaves a bump
// thumbnail alone but hides and disables the sketch one. If scaling or export fails, the old
// picture stays.
int CStylePanel::SetPreviewPicture(const char* path) {
  if (!layout_.texture) return 0;
  const int child = Id(Row(layout_.texture));
  const bool empty = !path || !path[0];
  if (empty && layout_.bumpPicture) {
    PictureChild(child, 0);
    return 0;
  }
  imaging::Image* image = empty ? nullptr : imaging::ReadImage(path);
  if (!image) {
    if (layout_.bumpPicture) return 0;
    PictureChild(child, 0);
    EnableChild(child, 0);
    return 1;
  }
  const int side = layout_.previewSide;
  imaging::Image* small = imaging::ZoomImage(image, side, side);
  imaging::DestroyImage(image);
  if (!small) return 0;
  // BGRA takes four bytes a pixel, so side 23 needs 2116 bytes.
  std::vector<unsigned char> pixels(static_cast<size_t>(side) * side * 4);
  const bool copied = imaging::ExportPixels(small, 0, 0, side, side, "BGRA", pixels.data());
  imaging::DestroyImage(small);
  if (!copied) return 0;
  HDC screen = GetDC(panelWindow_);
  MakeItemPicture(screen, side, side, pixels.data(), &previewDc_, &previewBitmap_, &previewBits_);
  ReleaseDC(panelWindow_, screen);
  EnableChild(child, 1);
  PictureChild(child, 1);
  InvalidateChild(child);
  return 1;
}
