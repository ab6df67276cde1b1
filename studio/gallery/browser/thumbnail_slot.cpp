#include "gallery/thumbnail_slot.h"

#include <cstring>

namespace gallery {

bool ThumbnailSlot::MakeBitmap(int newWidth, int newHeight) {
  if (!dc) {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
  }
  if (bitmap) {
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
  }
  bitmap = nullptr;
  bits = nullptr;
  width = height = 0;
  if (!dc || newWidth <= 0 || newHeight <= 0) return false;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = newWidth;
  info.bmiHeader.biHeight = -newHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) {
    bits = nullptr;
    return false;
  }
  oldBitmap = SelectObject(dc, bitmap);
  width = newWidth;
  height = newHeight;
  return true;
}

void ThumbnailSlot::Empty() {
  if (bitmap) {
    if (dc) SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
  }
  bitmap = nullptr;
  bits = nullptr;
  width = height = 0;
  frames.clear();
  frames.shrink_to_fit();
  frame = lastFrame = 0;
}

void ThumbnailSlot::Release() {
  Empty();
  if (dc) DeleteDC(dc);
  dc = nullptr;
}

bool ThumbnailSlot::ShowFrame(int index) {
  size_t bytes = FrameBytes();
  if (!bits || bytes == 0 || index < 0 || (static_cast<size_t>(index) + 1) * bytes > frames.size()) return false;
  std::memcpy(bits, frames.data() + static_cast<size_t>(index) * bytes, bytes);
  return true;
}

bool ThumbnailSlot::Advance() {
  if (frame > lastFrame || frame < 0) frame = 0;
  if (!ShowFrame(frame)) return false;
  frame = frame >= lastFrame ? 0 : frame + 1;
  return true;
}

void ThumbnailSlot::DrawBorder(COLORREF colour) {
  if (!bits || width <= 0 || height <= 0) return;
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

DWORD ThumbnailSlot::Pixel(int x, int y) const {
  if (!bits || x < 0 || y < 0 || x >= width || y >= height) return 0;
  const unsigned char* p = static_cast<const unsigned char*>(bits) + (static_cast<size_t>(y) * width + x) * 4;
  return (DWORD(p[2]) << 16) | (DWORD(p[1]) << 8) | p[0];
}

}  // namespace gallery
