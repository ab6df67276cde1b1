// Pixel access for one text call: glyph coverage and background rectangles go onto the DC's
// surface through its clip, and the surface is written back once when the call ends (not
// after every glyph, which would convert a whole DIB section per glyph).
#pragma once

#include <cstdint>

#include "gdi/device_context.h"

namespace platform::fonts {

class TextCanvas {
 public:
  explicit TextCanvas(gdi::DeviceContext& dc);
  ~TextCanvas();
  TextCanvas(const TextCanvas&) = delete;
  TextCanvas& operator=(const TextCanvas&) = delete;

  gdi::DeviceContext& dc() { return dc_; }
  // x, y and rect are logical coordinates; `clip` (logical, optional) limits further.
  void blend(int x, int y, const uint8_t* mask, int w, int h, int pitch, COLORREF color, const RECT* clip);
  void fill(RECT rect, COLORREF color, const RECT* clip);

 private:
  bool visibleRect(RECT& rect, const RECT* clip) const;
  gdi::DeviceContext& dc_;
  const gdi::Surface* surface_;
  bool monochrome_;
  bool drawn_ = false;
};

}  // namespace platform::fonts
