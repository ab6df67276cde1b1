// GIF's LZW coding of one image's indices, by this module rather than giflib, so that each
// frame may take the least code size its indices allow and keep a full code table instead
// of starting over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vxgif {

struct LzwCode {
  int minCodeSize = 8;  // the byte ahead of the data: 2 to 8, above every index's bits
  std::string data;     // the packed codes, clear code first, end code last
};

// When the table is full, `clearWhenFull` starts a new one (as giflib does); otherwise the
// full table goes on being used to the end, which suits pictures that repeat themselves.
// `either`, when given, offers a second index for each pixel (equal to its index where there
// is no choice): the coder takes whichever continues the string it is matching.
LzwCode LzwEncode(const uint8_t* indices, size_t count, int minCodeSize, bool clearWhenFull,
                  const uint8_t* either = nullptr);

// The smaller of the two table strategies.
LzwCode LzwEncodeSmallest(const uint8_t* indices, size_t count, int minCodeSize, const uint8_t* either = nullptr);

// The least code size that holds every index below `limit` (2 at least).
int LeastCodeSize(int limit);

// The data in sub-blocks of up to 255 bytes, each led by its length, as EGifPutCodeNext takes.
std::vector<std::string> SubBlocks(const std::string& data);

}  // namespace vxgif
