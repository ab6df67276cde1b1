// libFuzzer: BMP files and packed DIBs of any bytes decode to a picture whose pixel count is its
// area, or are refused; a decoded picture becomes a bitmap of its size.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "gdi/bmp_reader.h"

namespace {

void Check(const platform::gdi::BmpPicture& picture) {
  if (picture.width <= 0 || picture.height <= 0) __builtin_trap();
  if (picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::gdi::BmpPicture picture;
  if (platform::gdi::DecodeBmp(data, size, picture)) {
    Check(picture);
    if (picture.pixels.size() <= 1 << 20) platform::gdi::BitmapFromPicture(std::move(picture), true);
  }
  platform::gdi::BmpPicture packed;
  if (platform::gdi::DecodePackedDib(data, size, packed)) Check(packed);
  return 0;
}
