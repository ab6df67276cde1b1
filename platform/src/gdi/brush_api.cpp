// Brushes and pens.
#include <cstring>

#include "bitmap.h"
#include "brush.h"
#include "platform/kernel.h"

namespace platform::gdi {
namespace {

// 8 x 8 hatch patterns; bit 7 is the leftmost pixel.
constexpr uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

}  // namespace

int Brush::getObject(int size, void* out) const {
  if (!out) return sizeof(LOGBRUSH);
  if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
  std::memcpy(out, &log, sizeof log);
  return sizeof(LOGBRUSH);
}

int Pen::getObject(int size, void* out) const {
  if (!out) return sizeof(LOGPEN);
  if (size < static_cast<int>(sizeof(LOGPEN))) return 0;
  std::memcpy(out, &log, sizeof log);
  return sizeof(LOGPEN);
}

}  // namespace platform::gdi

using namespace platform::gdi;

namespace {

HBRUSH Register(std::shared_ptr<Brush> brush) { return static_cast<HBRUSH>(RegisterGdiObject(std::move(brush))); }

}  // namespace

extern "C" {

HBRUSH CreateSolidBrush(COLORREF color) {
  auto brush = std::make_shared<Brush>();
  brush->log = {BS_SOLID, color, 0};
  return Register(brush);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto brush = std::make_shared<Brush>();
  brush->log = {BS_HATCHED, color, static_cast<ULONG_PTR>(hatch)};
  brush->patternWidth = brush->patternHeight = 8;
  brush->mask.resize(64);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) brush->mask[y * 8 + x] = (kHatches[hatch][y] >> (7 - x)) & 1;
  return Register(brush);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  auto source = LookupBitmap(bitmap);
  if (!source) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  source->pull();
  auto brush = std::make_shared<Brush>();
  brush->log = {BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap)};
  brush->patternWidth = source->width();
  brush->patternHeight = source->height();
  const Surface& s = source->surface();
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      if (source->monochrome()) brush->mask.push_back((s.at(x, y) & 0xFFFFFF) ? 1 : 0);
      else brush->pattern.push_back(s.at(x, y));
    }
  return Register(brush);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* log) {
  if (!log) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  switch (log->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(log->lbColor);
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(log->lbHatch), log->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(log->lbHatch));
    case BS_NULL: {
      auto brush = std::make_shared<Brush>();
      brush->log = {BS_NULL, 0, 0};
      return Register(brush);
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto pen = std::make_shared<Pen>();
  pen->log = {static_cast<UINT>(style), {width < 0 ? 0 : width, 0}, color};
  return static_cast<HPEN>(RegisterGdiObject(pen));
}

HPEN CreatePenIndirect(const LOGPEN* log) {
  if (!log) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreatePen(static_cast<int>(log->lopnStyle), log->lopnWidth.x, log->lopnColor);
}

}  // extern "C"
