// Icon (.ico), cursor (.cur) and animated cursor (.ani) files from canvases whose alpha marks
// what is transparent: 32-bit colour with alpha plus the AND mask older readers use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace appfiles {

struct CursorImage {
  const Canvas* canvas;
  POINT hotspot;  // ignored for icons
};

std::vector<uint8_t> IconFileBytes(const std::vector<const Canvas*>& sizes);
std::vector<uint8_t> CursorFileBytes(const CursorImage& image);
// Frames shown in order, each for `jiffies` sixtieths of a second.
std::vector<uint8_t> AniFileBytes(const std::vector<CursorImage>& frames, uint32_t jiffies);

// Writes bytes to a file through the platform's file layer; throws std::runtime_error.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace appfiles
