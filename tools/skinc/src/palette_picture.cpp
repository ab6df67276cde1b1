/*
 * Computes a grid of colour squares in memory and writes it out as a bitmap. PalettePixels starts
 * from a field of the gap colour and asks Swatch for each square's colour; WritePalette copies the
 * result into a DIB section, hands that to WriteBmp and frees it.
 */
#include "palette_picture.h"

#include <algorithm>
#include <cmath>

#include "bmp_writer.h"

namespace skinc {
namespace {

// Hue 0..1 at full saturation, scaled by `light` and mixed toward white by `pale`.
COLORREF HueColour(double hue, double light, double pale) {
  // Hue 0 gives h = 0, 4 and 2 for red, green and blue, so v is 1, 0 and 0: pure red.
  auto channel = [&](double offset) {
    double h = std::fmod(hue + offset, 1.0) * 6.0;
    double v = std::clamp(std::fabs(h - 3.0) - 1.0, 0.0, 1.0);
    v = v * light + (1.0 - v * light) * pale;
    return static_cast<int>(std::lround(v * 255.0));
  };
  return RGB(channel(0.0), channel(2.0 / 3.0), channel(1.0 / 3.0));
}

// Row 0 runs from white to black; the others walk the hues, bright, pale and dark.
COLORREF Swatch(int column, int row, int columns) {
  const double t = columns > 1 ? static_cast<double>(column) / (columns - 1) : 0.0;
  if (row == 0) {
    const int v = static_cast<int>(std::lround(255.0 * (1.0 - t)));
    return RGB(v, v, v);
  }
  // Divides by columns, not columns - 1: hue 1 wraps to hue 0, so the last column would repeat
  // red.
  const double hue = static_cast<double>(column) / columns;
  struct Shade {
    double light, pale;
  };
  const Shade shades[] = {{1.0, 0.0}, {1.0, 0.5}, {0.55, 0.0}};
  const Shade& s = shades[(row - 1) % 3];
  COLORREF c = HueColour(hue, s.light, s.pale);
  // A swatch may never look like the gap, which a pick ignores.
  return c == kPaletteGap ? RGB(0, 0, 254) : c;
}

}  // namespace

std::vector<COLORREF> PalettePixels(int width, int height) {
  std::vector<COLORREF> pixels(static_cast<size_t>(width) * height, kPaletteGap);
  const int columns = std::max(1, width / kSwatchPitch);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (x % kSwatchPitch >= kSwatchSide || y % kSwatchPitch >= kSwatchSide) continue;
      const int column = x / kSwatchPitch;
      // Drops a cut-off column: at width 25 there are 2 columns, and x 20 to 24 stays gap.
      if (column >= columns) continue;
      pixels[static_cast<size_t>(y) * width + x] = Swatch(column, y / kSwatchPitch, columns);
    }
  }
  return pixels;
}

bool WritePalette(int width, int height, const char* path) {
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height makes the rows run top down, matching the order of PalettePixels.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return false;
  const std::vector<COLORREF> pixels = PalettePixels(width, height);
  auto* out = static_cast<BYTE*>(bits);
  // Rows of 32-bit pixels need no padding, so one running index covers the picture. The DIB stores
  // blue first, while a COLORREF has red in its low byte.
  for (size_t i = 0; i < pixels.size(); ++i) {
    out[4 * i] = GetBValue(pixels[i]);
    out[4 * i + 1] = GetGValue(pixels[i]);
    out[4 * i + 2] = GetRValue(pixels[i]);
    out[4 * i + 3] = 0;
  }
  const bool written = WriteBmp(bitmap, path);
  DeleteObject(bitmap);
  return written;
}

}  // namespace skinc
