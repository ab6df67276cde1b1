// A clip file as whole BGRA frames: every picture ImageMagick reads, an optimised GIF's
// sub-frames laid over what came before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessel {

struct ClipFrames {
  int width = 0, height = 0;
  std::vector<std::vector<uint8_t>> frames;
};

// false when the file cannot be read as pictures.
bool ReadClip(const std::string& path, ClipFrames& clip);

}  // namespace tessel
