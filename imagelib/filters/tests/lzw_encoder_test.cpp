#include "lzw_encoder.h"

#include <gtest/gtest.h>

#include <random>

#include "gif_codec.h"
#include "gif_test_support.h"

namespace {

using giftest::DecodeBytes;

// A one-frame GIF around the coded indices, 16-entry grey table, written by hand so that
// giflib's decoder (an independent reader) checks the codes alone.
std::string WrapInGif(int width, int height, const vxgif::LzwCode& code) {
  std::string gif = "GIF89a";
  auto word = [&gif](int v) {
    gif.push_back(char(v & 0xFF));
    gif.push_back(char(v >> 8));
  };
  word(width);
  word(height);
  gif += std::string{char(0xF3), 0, 0};  // global table of 16
  for (int i = 0; i < 16; ++i) gif += std::string(3, char(i * 16));
  gif.push_back(0x2C);
  word(0);
  word(0);
  word(width);
  word(height);
  gif.push_back(0);
  gif.push_back(char(code.minCodeSize));
  for (const std::string& block : vxgif::SubBlocks(code.data)) gif += block;
  gif.push_back(0);
  gif.push_back(0x3B);
  return gif;
}

// Noise fills the code table again and again; a repeated tile fills it once and then
// reuses it; a flat picture never fills it.
std::vector<uint8_t> Picture(int kind, int width, int height, int colours) {
  std::mt19937 random(kind + 1);
  std::vector<uint8_t> out(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int v = 0;
      if (kind == 0) v = int(random() % colours);
      if (kind == 1) v = (x / 3 + y / 5 + (x * y) % 7) % colours;
      if (kind == 2) v = colours - 1;
      out[size_t(y) * width + x] = uint8_t(v);
    }
  return out;
}

TEST(LzwEncoder, BothTableStrategiesDecodeToTheIndices) {
  const int width = 300, height = 200;
  for (int kind : {0, 1, 2}) {
    for (int colours : {2, 5, 16}) {
      const std::vector<uint8_t> indices = Picture(kind, width, height, colours);
      for (bool clearWhenFull : {true, false}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << colours << " colours, clear " << clearWhenFull);
        const vxgif::LzwCode code =
            vxgif::LzwEncode(indices.data(), indices.size(), vxgif::LeastCodeSize(colours), clearWhenFull);
        EXPECT_EQ(code.minCodeSize, colours <= 4 ? 2 : colours <= 8 ? 3 : 4);
        auto r = DecodeBytes(WrapInGif(width, height, code));
        ASSERT_TRUE(r.ok) << r.message;
        ASSERT_EQ(r.pages.size(), 1u);
        for (size_t i = 0; i < indices.size(); ++i) ASSERT_EQ(r.pages[0].pixels[i], indices[i] * 0x101010u) << i;
      }
    }
  }
}

TEST(LzwEncoder, KeepingTheFullTableWinsOnRepeatsAndSmallestPicksIt) {
  const std::vector<uint8_t> tile = Picture(1, 320, 200, 16);
  const size_t restart = vxgif::LzwEncode(tile.data(), tile.size(), 4, true).data.size();
  const size_t kept = vxgif::LzwEncode(tile.data(), tile.size(), 4, false).data.size();
  EXPECT_LT(kept, restart);
  EXPECT_EQ(vxgif::LzwEncodeSmallest(tile.data(), tile.size(), 4).data.size(), kept);
  const std::vector<uint8_t> none;
  auto empty = vxgif::LzwEncode(none.data(), 0, 2, true);
  EXPECT_FALSE(empty.data.empty());  // clear and end codes
}

// Pixels with a second index (one that shows the same) decode to one of their two.
TEST(LzwEncoder, EitherIndexDecodesToOneOfTheTwo) {
  const int width = 120, height = 80;
  const std::vector<uint8_t> colours = Picture(1, width, height, 15);
  std::vector<uint8_t> masked = colours;
  for (size_t i = 0; i < masked.size(); ++i)
    if ((i / 7 + i / width) % 3 != 0) masked[i] = 15;  // the "transparent" index
  for (bool clearWhenFull : {true, false}) {
    const vxgif::LzwCode code = vxgif::LzwEncode(masked.data(), masked.size(), 4, clearWhenFull, colours.data());
    auto r = DecodeBytes(WrapInGif(width, height, code));
    ASSERT_TRUE(r.ok) << r.message;
    for (size_t i = 0; i < masked.size(); ++i) {
      const uint32_t got = r.pages[0].pixels[i];
      ASSERT_TRUE(got == masked[i] * 0x101010u || got == colours[i] * 0x101010u) << i;
    }
  }
}

TEST(LzwEncoder, LeastCodeSizeAndSubBlocks) {
  const int table[][2] = {{1, 2}, {2, 2}, {4, 2}, {5, 3}, {8, 3}, {9, 4}, {16, 4}, {17, 5}, {129, 8}, {256, 8}};
  for (const auto& row : table) EXPECT_EQ(vxgif::LeastCodeSize(row[0]), row[1]) << row[0];
  const std::string data(600, 'x');
  const auto blocks = vxgif::SubBlocks(data);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(uint8_t(blocks[0][0]), 255);
  EXPECT_EQ(uint8_t(blocks[2][0]), 90);
  EXPECT_EQ(blocks[2].size(), 91u);
}

}  // namespace
