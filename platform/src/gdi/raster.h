// Raster operations, brush patterns and clipped fills shared by the drawing functions.
#pragma once

#include "device_context.h"

namespace platform::gdi {

// Evaluates a ternary raster operation (the ROP code's index byte) bitwise on 32-bit pixels.
uint32_t ApplyRop3(uint8_t index, uint32_t pattern, uint32_t source, uint32_t dest);
// Evaluates a mix mode (R2_*) bitwise.
uint32_t ApplyRop2(int mode, uint32_t pen, uint32_t dest);
inline uint8_t RopIndex(DWORD rop) { return static_cast<uint8_t>(rop >> 16); }
inline bool RopUsesSource(DWORD rop) { return ((RopIndex(rop) >> 2) ^ RopIndex(rop)) & 0x33; }
inline bool RopUsesPattern(DWORD rop) { return ((RopIndex(rop) >> 4) ^ RopIndex(rop)) & 0x0F; }

// Monochrome surfaces hold only black and white; colours map to the nearer one.
uint32_t ToMonochrome(uint32_t pixel);

// The pixels of a brush at surface positions, following the DC's brush origin.
class PatternSampler {
 public:
  PatternSampler(DeviceContext& dc, const GdiObject* brush);
  bool isNull() const { return null_; }
  bool isSolid() const { return solid_; }
  uint32_t solidColor() const { return color_; }
  // False where a hatch's background is left alone (transparent background mode).
  bool sample(int x, int y, uint32_t& out) const;

 private:
  bool null_ = false;
  bool solid_ = true;
  bool transparentBackground_ = false;
  bool monochromeTarget_ = false;
  uint32_t color_ = 0;
  uint32_t foreground_ = 0;
  uint32_t background_ = 0;
  const class Brush* brush_ = nullptr;
  POINT origin_{0, 0};
};

// Calls visit(piece) for each part of surfaceRect inside the DC's clip.
template <typename Visit>
void ForEachClipped(DeviceContext& dc, const RECT& surfaceRect, Visit&& visit) {
  RECT r{std::min(surfaceRect.left, surfaceRect.right), std::min(surfaceRect.top, surfaceRect.bottom),
         std::max(surfaceRect.left, surfaceRect.right), std::max(surfaceRect.top, surfaceRect.bottom)};
  dc.clip().forEachIn(r, visit);
}

// Fills a rectangle (surface coordinates) with the brush by a ternary raster operation that
// uses pattern and destination only.
void PatternFill(DeviceContext& dc, const RECT& surfaceRect, const GdiObject* brush, DWORD rop);
// Fills a region (surface coordinates) with the brush (PATCOPY).
void PatternFillRegion(DeviceContext& dc, const Region& region, const GdiObject* brush, DWORD rop);
// Paints one horizontal run of pen pixels [x0, x1) on row y (surface coordinates) with the mix mode.
void PenSpan(DeviceContext& dc, int y, int x0, int x1, uint32_t color);

// Source pixels of a block transfer (surface coordinates).
struct BlockSource {
  const Surface* surface;
  bool monochrome;
  uint32_t bkPixel;  // background colour of the source DC, for colour -> monochrome
  bool sameAsDest;   // overlapping transfers within one bitmap read a copy
};
// BitBlt/StretchBlt onto dest: (x, y, w, h) logical, (sx, sy, sw, sh) on the source surface;
// negative sizes mirror. Unstretched transfers leave pixels whose source lies outside the source
// surface alone; stretched ones read such pixels as black.
void StretchBlock(DeviceContext& dest, int x, int y, int w, int h, const BlockSource& src, int sx, int sy, int sw,
                  int sh, DWORD rop);

}  // namespace platform::gdi
