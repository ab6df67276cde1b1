// Cursor and icon objects (HCURSOR/HICON) and the current cursor for the display back-end.
#pragma once

#include <memory>
#include <vector>

#include "gdi_object.h"

namespace platform::gdi {

// One image: colour pixels and the AND mask (1: the screen shows through, XOR-ed with the colour).
struct IconFrame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> color;  // BGRA; alpha used when hasAlpha
  std::vector<uint8_t> mask;    // one byte per pixel, 0 or 1
  bool hasAlpha = false;
  bool monochrome = false;  // a monochrome cursor: colour and mask both from one 1-bit image
};

struct IconObject : GdiObject {
  bool isIcon = true;
  POINT hotspot{0, 0};
  std::vector<IconFrame> frames;
  std::vector<int> sequence;  // frame index per step (animated cursors)
  std::vector<int> rates;     // duration per step in 1/60 s
  DWORD objectType() const override { return 0; }  // not a GDI object: DeleteObject refuses it
  int steps() const { return sequence.empty() ? static_cast<int>(frames.size()) : static_cast<int>(sequence.size()); }
  const IconFrame& frameAtStep(int step) const;
};

std::shared_ptr<IconObject> LookupIcon(HICON handle);

// What the display shows for a cursor at a moment: straight-alpha BGRA pixels and the hotspot.
struct CursorImage {
  int width = 0;
  int height = 0;
  POINT hotspot{0, 0};
  std::vector<uint32_t> pixels;
};
// The image of cursor at elapsedMs since it was set (animated cursors step by their rates);
// false for NULL or an unknown handle.
bool CursorImageAt(HCURSOR cursor, uint32_t elapsedMs, CursorImage& out);

// Parses .cur/.ico and .ani files held in memory; nullptr for malformed data.
std::shared_ptr<IconObject> ParseIconFile(const uint8_t* data, size_t size);
std::shared_ptr<IconObject> ParseAniFile(const uint8_t* data, size_t size);

}  // namespace platform::gdi
