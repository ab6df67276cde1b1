// Brush and pen objects.
#pragma once

#include <memory>
#include <vector>

#include "gdi_object.h"
#include "surface.h"

namespace platform::gdi {

struct Brush : GdiObject {
  LOGBRUSH log{BS_SOLID, 0, 0};
  // BS_PATTERN: the pattern's pixels, copied when the brush is made; monochrome patterns
  // keep 0/1 per pixel in `mask` and take the DC's text and background colours.
  std::vector<uint32_t> pattern;
  std::vector<uint8_t> mask;
  int patternWidth = 0;
  int patternHeight = 0;
  bool dcBrush = false;  // DC_BRUSH: the colour comes from the DC

  DWORD objectType() const override { return OBJ_BRUSH; }
  int getObject(int size, void* out) const override;
};

struct Pen : GdiObject {
  LOGPEN log{PS_SOLID, {1, 0}, 0};
  bool dcPen = false;  // DC_PEN: the colour comes from the DC

  DWORD objectType() const override { return OBJ_PEN; }
  int getObject(int size, void* out) const override;
};

}  // namespace platform::gdi
