/*
 * Converts between packed 32-bit pixels and the blue, green, red byte triples exchanged with the
 * imaging library, and compares two pictures channel by channel. Both writers go through one
 * helper that owns the library image for the length of the call. Alpha is dropped on writing and
 * set to 0xFF on reading.
 */
#include "test_scenes/pictures.h"

#include <algorithm>
#include <cstdlib>

#include "imaging/image.h"

namespace testscenes {

namespace {

// The image is destroyed whether or not the write succeeds. Only a pointer is passed on, so the
// caller must supply width x height pixels in the layout that `map` names.
bool WriteMapped(const std::string& path, int width, int height, const char* map, const void* pixels) {
  imaging::Image* image = imaging::CreateImage(width, height, map, pixels);
  if (!image) return false;
  const bool written = imaging::WriteImage(image, path.c_str());
  imaging::DestroyImage(image);
  return written;
}

}  // namespace

// The lowest byte goes first: 0xFF112233 becomes 0x33, 0x22, 0x11.
bool WritePicture(const std::string& path, const Picture& picture) {
  std::vector<uint8_t> bgr;
  bgr.reserve(picture.pixels.size() * 3);
  for (uint32_t p : picture.pixels) {
    bgr.push_back(static_cast<uint8_t>(p));
    bgr.push_back(static_cast<uint8_t>(p >> 8));
    bgr.push_back(static_cast<uint8_t>(p >> 16));
  }
  return WriteMapped(path, picture.width, picture.height, "BGR", bgr.data());
}

bool WriteGrey(const std::string& path, const std::vector<uint8_t>& bytes, int width, int height) {
  std::vector<uint8_t> bgr;
  for (uint8_t b : bytes) bgr.insert(bgr.end(), {b, b, b});
  return WriteMapped(path, width, height, "BGR", bgr.data());
}

// Use the picture only after true: a file that cannot be opened leaves it untouched, but a failed
// export has already changed its width and height.
bool ReadPicture(const std::string& path, Picture* picture) {
  imaging::Image* image = imaging::ReadImage(path.c_str());
  if (!image) return false;
  picture->width = imaging::Columns(image);
  picture->height = imaging::Rows(image);
  std::vector<uint8_t> bgr(static_cast<size_t>(picture->width) * picture->height * 3);
  const bool read = imaging::ExportPixels(image, 0, 0, picture->width, picture->height, "BGR", bgr.data());
  imaging::DestroyImages(image);
  if (!read) return false;
  picture->pixels.resize(bgr.size() / 3);
  for (size_t i = 0; i < picture->pixels.size(); ++i)
    picture->pixels[i] = 0xFF000000u | bgr[i * 3 + 2] << 16 | bgr[i * 3 + 1] << 8 | bgr[i * 3];
  return true;
}

// Alpha takes no part. `difference` may be null, and it is left alone when the sizes differ.
int LargestDifference(const Picture& a, const Picture& b, Picture* difference) {
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return -1;
  int largest = 0;
  if (difference) *difference = {a.width, a.height, std::vector<uint32_t>(a.pixels.size(), 0xFF000000u)};
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int d = std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) - static_cast<int>((b.pixels[i] >> shift) & 0xFF));
      largest = std::max(largest, d);
      // Differences are drawn 16 times stronger so that small ones show: 3 becomes 48, and 16 or
      // more becomes 255. The returned value is not scaled.
      if (difference) difference->pixels[i] |= static_cast<uint32_t>(std::min(255, d * 16)) << shift;
    }
  }
  return largest;
}

}  // namespace testscenes
