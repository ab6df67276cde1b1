// One thumbnail cell of a gallery browser: a top-down 32-bit DIB section selected into the
// cell's own memory DC and, for animated pictures, every frame of the picture as BGRA rows.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/gdi.h"

namespace gallery {

struct ThumbnailSlot {
  HBITMAP bitmap = nullptr;
  HGDIOBJ oldBitmap = nullptr;
  HDC dc = nullptr;
  void* bits = nullptr;
  int width = 0;
  int height = 0;
  std::vector<unsigned char> frames;  // frame after frame, each FrameBytes() long
  int frame = 0;                      // the frame shown next
  int lastFrame = 0;

  size_t FrameBytes() const { return static_cast<size_t>(width) * height * 4; }
  // Makes the DC when missing and replaces the bitmap by an empty one of the size.
  bool MakeBitmap(int newWidth, int newHeight);
  // Deletes the bitmap and forgets the frames; the DC stays for the next picture.
  void Empty();
  // Deletes bitmap and DC (the browser's destructor).
  void Release();
  // Copies frame `index` of `frames` into the bitmap; false when there is no such frame.
  bool ShowFrame(int index);
  // Shows the frame the counter names and moves the counter on, wrapping after the last.
  bool Advance();
  // Writes a one-pixel border of the colour into the bitmap.
  void DrawBorder(COLORREF colour);
  // The bitmap's pixel as 0x00RRGGBB; 0 outside it.
  DWORD Pixel(int x, int y) const;
};

}  // namespace gallery
