// Cuts a window region out of a bitmap: every run of non-key pixels in a row is one rectangle.
#include <vector>

#include "shapewin/shapewin.h"

namespace {

// The bitmap's pixels as the device context reports them, 0x00BBGGRR per pixel, top row first.
bool ReadPixels(HDC dc, HBITMAP bmp, int width, int height, std::vector<COLORREF>& pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> bgra(static_cast<size_t>(width) * height);
  if (GetDIBits(dc, bmp, 0, height, bgra.data(), &info, DIB_RGB_COLORS) != height) return false;
  pixels.resize(bgra.size());
  for (size_t i = 0; i < bgra.size(); ++i) {
    DWORD p = bgra[i];
    pixels[i] = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  return true;
}

class RunCollector {
 public:
  ~RunCollector() {
    if (region_) DeleteObject(region_);
  }
  void Add(int left, int top, int right) {
    HRGN run = CreateRectRgn(left, top, right, top + 1);
    if (!region_) {
      region_ = run;
      return;
    }
    CombineRgn(region_, region_, run, RGN_OR);
    DeleteObject(run);
  }
  HRGN Take() {
    HRGN result = region_;
    region_ = nullptr;
    return result;
  }

 private:
  HRGN region_ = nullptr;
};

void ScanRow(const COLORREF* row, int bitmapWidth, int width, int y, COLORREF key, RunCollector& runs) {
  int start = -1;
  for (int x = 0; x < width; ++x) {
    // Columns beyond the bitmap never equal the key.
    bool opaque = x >= bitmapWidth || row[x] != key;
    if (opaque && start < 0) start = x;
    if (!opaque && start >= 0) {
      runs.Add(start, y, x);
      start = -1;
    }
  }
  if (start >= 0) runs.Add(start, y, width);
}

}  // namespace

HRGN CreateRgnW(HWND hwnd, HBITMAP bmp, COLORREF key, int width) {
  BITMAP info{};
  if (!bmp || !GetObject(bmp, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return nullptr;
  HDC windowDc = GetDC(hwnd);
  std::vector<COLORREF> pixels;
  bool read = ReadPixels(windowDc, bmp, info.bmWidth, info.bmHeight, pixels);
  ReleaseDC(hwnd, windowDc);
  if (!read) return nullptr;
  if (width < 0) width = info.bmWidth;
  if (key == SHAPEWIN_KEY_CORNER) key = pixels[0];
  RunCollector runs;
  for (int y = 0; y < info.bmHeight && width > 0; ++y)
    ScanRow(&pixels[static_cast<size_t>(y) * info.bmWidth], info.bmWidth, width, y, key, runs);
  return runs.Take();
}

HRGN CreateRgn(HWND hwnd, HBITMAP bmp, COLORREF key) { return CreateRgnW(hwnd, bmp, key, -1); }
