// Golden images of the renderer tests: small PNG files beside the tests. A test compares its
// picture with the file channel by channel; with LUMORA_UPDATE_GOLDENS set it writes the
// file instead (to be looked at before it is committed).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "imaging/image.h"

namespace renderer_test {

// `pixels` are 0xAARRGGBB words; alpha is not compared (the frames' alpha bytes carry no picture).
inline void ExpectMatchesGolden(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height,
                                int tolerance) {
  std::vector<uint32_t> opaque(pixels);
  for (uint32_t& p : opaque) p |= 0xFF000000u;
  if (std::getenv("LUMORA_UPDATE_GOLDENS")) {
    imaging::Image* image = imaging::CreateImage(width, height, "BGRA", opaque.data());
    ASSERT_TRUE(image && imaging::WriteImage(image, path.c_str())) << path;
    imaging::DestroyImages(image);
    return;
  }
  imaging::Image* golden = imaging::ReadImage(path.c_str());
  ASSERT_NE(golden, nullptr) << "missing golden " << path << " (run with LUMORA_UPDATE_GOLDENS=1)";
  ASSERT_EQ(imaging::Columns(golden), width) << path;
  ASSERT_EQ(imaging::Rows(golden), height) << path;
  std::vector<uint32_t> expected(static_cast<size_t>(width) * height);
  ASSERT_TRUE(imaging::ExportPixels(golden, 0, 0, width, height, "BGRA", expected.data()));
  imaging::DestroyImages(golden);
  int worst = 0;
  size_t worstAt = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int d = std::abs(static_cast<int>((opaque[i] >> shift) & 0xFF) - static_cast<int>((expected[i] >> shift) & 0xFF));
      if (d > worst) {
        worst = d;
        worstAt = i;
      }
    }
  }
  EXPECT_LE(worst, tolerance) << path << ": pixel (" << worstAt % width << ", " << worstAt / width << ") differs by "
                              << worst;
}

// A mask frame as a picture: every bit combination keeps its own grey, so masks compare exactly.
inline std::vector<uint32_t> MaskPicture(const std::vector<uint8_t>& mask) {
  std::vector<uint32_t> out(mask.size());
  for (size_t i = 0; i < mask.size(); ++i) out[i] = 0xFF000000u | uint32_t{mask[i]} << 16 | uint32_t{mask[i]} << 8 | mask[i];
  return out;
}

}  // namespace renderer_test
