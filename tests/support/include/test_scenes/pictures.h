// Pictures of 32-bit 0xAARRGGBB pixels written and read as image files (PNG by extension).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testscenes {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB
};

// Writes red, green and blue (alpha is not kept).
bool WritePicture(const std::string& path, const Picture& picture);
// Writes one byte per pixel as grey.
bool WriteGrey(const std::string& path, const std::vector<uint8_t>& bytes, int width, int height);
// Reads a picture with alpha 0xFF; false when it cannot be read.
bool ReadPicture(const std::string& path, Picture* picture);

// The largest difference of a red, green or blue byte between two pictures of one size
// (-1 for different sizes), and a picture of the per-channel differences.
int LargestDifference(const Picture& a, const Picture& b, Picture* difference);

}  // namespace testscenes
