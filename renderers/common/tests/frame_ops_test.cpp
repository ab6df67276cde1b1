#include "renderer_common/frame_ops.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "renderer_common/param_value.h"

namespace {

uint32_t Bgra(uint8_t b, uint8_t g, uint8_t r, uint8_t a = 0) {
  return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

TEST(DownsampleBox, MeansEachChannelOfEachBlockAndKeepsAlpha) {
  // 4 x 2 source, factor 2: two output pixels.
  std::vector<uint32_t> src = {
      Bgra(10, 0, 255), Bgra(11, 0, 255), Bgra(1, 2, 3, 9), Bgra(1, 2, 3, 9),
      Bgra(12, 0, 255), Bgra(14, 1, 254), Bgra(1, 2, 3, 9), Bgra(5, 6, 7, 9),
  };
  std::vector<uint32_t> dst(2, 0xAB000000u);
  EXPECT_EQ(DownsampleBox(dst.data(), src.data(), 2, 4, 2), 1);
  EXPECT_EQ(dst[0], Bgra(11, 0, 254, 0xAB));  // 47 / 4 truncated; 1 / 4 = 0; 1019 / 4 = 254
  EXPECT_EQ(dst[1], Bgra(2, 3, 4, 0xAB));
}

TEST(DownsampleBox, FactorOneCopiesColourBytes) {
  std::vector<uint32_t> src = {Bgra(1, 2, 3, 4), Bgra(5, 6, 7, 8)};
  std::vector<uint32_t> dst(2, 0);
  DownsampleBox(dst.data(), src.data(), 1, 2, 1);
  EXPECT_EQ(dst[0], Bgra(1, 2, 3, 0));
  EXPECT_EQ(dst[1], Bgra(5, 6, 7, 0));
}

TEST(DownsampleMaskBytes, TakesTopLeftSampleIntoFirstByte) {
  std::vector<uint8_t> mask = {0x10, 0x01, 0x04, 0x08,  //
                               0x02, 0x02, 0x02, 0x02};
  std::vector<uint32_t> dst(2, 0xCCCCCCCCu);
  DownsampleMaskBytes(reinterpret_cast<uint8_t*>(dst.data()), mask.data(), 2, 4, 2);
  EXPECT_EQ(dst[0], 0xCCCCCC10u);
  EXPECT_EQ(dst[1], 0xCCCCCC04u);
}

TEST(MergeMaskBits, CoverageFromDepthBothWays) {
  const std::vector<uint32_t> depth = {0xFFFFFFFFu, 5, 0, 0xFFFFFFFFu};
  struct Case {
    bool clears;
    std::vector<uint8_t> expected;
  } cases[] = {
      {false, {0x30, 0x31, 0x34, 0x04}},
      {true, {0x20, 0x01, 0x04, 0x04}},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> mask = {0x30, 0x21, 0x24, 0x04};
    MergeMaskBits(mask.data(), depth.data(), mask.size(), c.clears);
    EXPECT_EQ(mask, c.expected) << "clears " << c.clears;
  }
}

TEST(FillFrame, EveryPixelOpaqueFlatColour) {
  std::vector<uint32_t> frame(6, 0);
  FillFrame(frame.data(), 3, 2, 1.0f, 0.5f, 0.0f);
  for (uint32_t pixel : frame) EXPECT_EQ(pixel, 0xFFFF7F00u);
}

TEST(ParamValue, ColoursRoundTripEveryChannelValue) {
  for (int k = 0; k < 256; ++k) {
    float rgb[3];
    ColorFromValue(k << 16 | (255 - k) << 8 | k, rgb);
    EXPECT_EQ(ColorToValue(rgb), static_cast<int32_t>(0xFF000000u | k << 16 | (255 - k) << 8 | k));
  }
  float rgb[3];
  ColorFromValue(static_cast<int32_t>(0x7F00FF00u), rgb);  // the top byte is ignored
  EXPECT_FLOAT_EQ(rgb[0], 0.0f);
  EXPECT_FLOAT_EQ(rgb[1], 1.0f);
}

TEST(ParamValue, TruncationStaysDefined) {
  struct {
    double in;
    int out;
  } cases[] = {{-24.999, -24}, {7.501, 7}, {-0.5, 0}, {1e300, INT_MAX}, {-1e300, INT_MIN}, {std::nan(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(TruncToInt(c.in), c.out) << c.in;
}

TEST(ParamValue, SuperSampleFactorsAndSizes) {
  const int factors[][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 1}, {-1, 1}};
  for (const auto& f : factors) EXPECT_EQ(SuperSampleFactorFor(f[0]), f[1]) << f[0];
  EXPECT_EQ(PackSize(100, 80), 80 << 16 | 100);
  EXPECT_EQ(SizeWidth(PackSize(65535, 65535)), 65535);
  EXPECT_EQ(SizeHeight(PackSize(65535, 65535)), 65535);
}

}  // namespace
