#include "raster.h"

#include <algorithm>

namespace platform::gdi {

uint32_t ApplyRop3(uint8_t index, uint32_t p, uint32_t s, uint32_t d) {
  switch (index) {  // the common operations directly
    case 0xCC: return s;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0xF0: return p;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFFu;
    default: break;
  }
  uint32_t result = 0;
  for (int k = 0; k < 8; ++k) {
    if (!((index >> k) & 1)) continue;
    result |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
  }
  return result;
}

uint32_t ApplyRop2(int mode, uint32_t pen, uint32_t dest) {
  if (mode == R2_COPYPEN) return pen;
  unsigned table = static_cast<unsigned>(mode - 1) & 0xF;
  uint32_t result = 0;
  for (int k = 0; k < 4; ++k) {
    if (!((table >> k) & 1)) continue;
    result |= ((k & 2) ? pen : ~pen) & ((k & 1) ? dest : ~dest);
  }
  return result;
}

uint32_t ToMonochrome(uint32_t pixel) {
  int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return (r * 30 + g * 59 + b * 11) >= 128 * 100 ? 0x00FFFFFF : 0;
}

PatternSampler::PatternSampler(DeviceContext& dc, const GdiObject* object) {
  const auto* brush = dynamic_cast<const Brush*>(object);
  Bitmap* target = dc.bitmap();
  monochromeTarget_ = target && target->monochrome();
  if (!brush || brush->log.lbStyle == BS_NULL) {
    null_ = true;
    return;
  }
  const DcState& s = dc.state();
  auto map = [this](uint32_t pixel) { return monochromeTarget_ ? ToMonochrome(pixel) : pixel & 0xFFFFFF; };
  COLORREF color = brush->dcBrush ? s.dcBrushColor : brush->log.lbColor;
  color_ = map(PixelFromColor(color));
  if (brush->log.lbStyle == BS_SOLID) return;
  solid_ = false;
  brush_ = brush;
  POINT o = dc.toSurface(dc.toLogical({0, 0}));
  origin_ = {o.x + s.brushOrg.x, o.y + s.brushOrg.y};
  if (brush->log.lbStyle == BS_HATCHED) {
    foreground_ = color_;
    background_ = map(PixelFromColor(s.bkColor));
    transparentBackground_ = s.bkMode == TRANSPARENT;
  } else {
    foreground_ = map(PixelFromColor(s.textColor));
    background_ = map(PixelFromColor(s.bkColor));
  }
}

bool PatternSampler::sample(int x, int y, uint32_t& out) const {
  if (solid_) {
    out = color_;
    return true;
  }
  int w = brush_->patternWidth, h = brush_->patternHeight;
  int px = ((x - origin_.x) % w + w) % w, py = ((y - origin_.y) % h + h) % h;
  size_t i = static_cast<size_t>(py) * w + px;
  if (!brush_->mask.empty()) {
    // Hatches: 1 marks a hatch line. Monochrome patterns: 0 is foreground (text colour).
    bool set = brush_->mask[i] != 0;
    bool foreground = brush_->log.lbStyle == BS_HATCHED ? set : !set;
    if (!foreground && transparentBackground_) return false;
    out = foreground ? foreground_ : background_;
    return true;
  }
  out = monochromeTarget_ ? ToMonochrome(brush_->pattern[i]) : brush_->pattern[i] & 0xFFFFFF;
  return true;
}

void PatternFill(DeviceContext& dc, const RECT& surfaceRect, const GdiObject* brush, DWORD rop) {
  const Surface* surface = dc.surface();
  if (!surface) return;
  PatternSampler sampler(dc, brush);
  bool usesPattern = RopUsesPattern(rop);
  if (usesPattern && sampler.isNull()) return;
  uint8_t index = RopIndex(rop);
  ForEachClipped(dc, surfaceRect, [&](const RECT& piece) {
    for (int y = piece.top; y < piece.bottom; ++y) {
      uint32_t* row = surface->row(y);
      if (index == 0xF0 && sampler.isSolid()) {
        std::fill(row + piece.left, row + piece.right, sampler.solidColor());
        continue;
      }
      for (int x = piece.left; x < piece.right; ++x) {
        uint32_t p = 0;
        if (usesPattern && !sampler.sample(x, y, p)) continue;
        row[x] = ApplyRop3(index, p, 0, row[x]);
      }
    }
  });
  dc.markDirty();
  dc.flush();
}

void PatternFillRegion(DeviceContext& dc, const Region& region, const GdiObject* brush, DWORD rop) {
  for (const RECT& r : region.rects()) PatternFill(dc, r, brush, rop);
}

void PenSpan(DeviceContext& dc, int y, int x0, int x1, uint32_t color) {
  const Surface* surface = dc.surface();
  if (!surface || x0 >= x1) return;
  int mode = dc.state().rop2;
  if (mode == R2_NOP) return;
  bool mono = dc.bitmap()->monochrome();
  ForEachClipped(dc, RECT{x0, y, x1, y + 1}, [&](const RECT& piece) {
    uint32_t* row = surface->row(piece.top);
    for (int x = piece.left; x < piece.right; ++x) {
      uint32_t v = ApplyRop2(mode, color, row[x]);
      row[x] = mono ? (v & 0xFFFFFF) : v & 0xFFFFFF;
    }
  });
  dc.markDirty();
}

}  // namespace platform::gdi
