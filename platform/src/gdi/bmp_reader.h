// Reading BMP files (1/4/8/16/24/32 bits; uncompressed, RLE4, RLE8, bit fields; core, info,
// V4 and V5 headers) into bitmaps.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bitmap.h"

namespace platform::gdi {

// A decoded picture: top-down 32-bit pixels (the alpha byte of 32-bit files kept).
struct BmpPicture {
  int width = 0;
  int height = 0;
  int bitCount = 0;
  std::vector<uint32_t> pixels;
};

// Decodes a whole BMP file held in memory; false for anything malformed or truncated.
bool DecodeBmp(const uint8_t* data, size_t size, BmpPicture& out);
// Decodes a packed DIB (header, colour table, bits) of at most size bytes.
bool DecodePackedDib(const uint8_t* data, size_t size, BmpPicture& out);

// A bitmap holding the picture: a 32-bit DIB section or a device bitmap (which takes the
// picture's pixels over).
std::shared_ptr<Bitmap> BitmapFromPicture(BmpPicture&& picture, bool dibSection);
// Reads a whole file by its Windows path (at most maxSize bytes); false when it cannot be read.
bool ReadWholeFile(const char* path, size_t maxSize, std::vector<uint8_t>& out);

}  // namespace platform::gdi
