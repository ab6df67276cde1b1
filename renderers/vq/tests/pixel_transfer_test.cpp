#include <cstring>
#include <random>
#include <vector>

#include "kit_fixture.h"
#include "pixel_convert.h"

namespace {

class PixelTransferTest : public KitTest {
 protected:
  // A 3 x 2 buffer of distinct pixels and depths.
  void SetUp() override {
    Init(3, 2);
    for (int i = 0; i < 6; ++i) {
      ctx_->colorBuffer[i] = kPixels[i];
      ctx_->depthBuffer[i] = 0x01020304u * (i + 1);
    }
  }
  static constexpr uint32_t kPixels[6] = {0xFFFF7F00, 0x80123456, 0x00FFFFFF, 0xFF000000, 0x7F0880F8, 0x11C3A5E7};
};

uint32_t Rgb555(uint32_t p) { return ((p >> 19) & 31) << 10 | ((p >> 11) & 31) << 5 | ((p >> 3) & 31); }

TEST_F(PixelTransferTest, ReadRawAndDepth) {
  for (intptr_t format : {intptr_t{0}, intptr_t{1}}) {
    uint32_t out[6] = {};
    ASSERT_EQ(vqReadBuffer(VQ_COLORBUFFER, out, format), 1);
    EXPECT_EQ(std::memcmp(out, kPixels, sizeof out), 0);
  }
  // The depth buffer is copied raw whatever the format.
  for (intptr_t format : {intptr_t{1}, intptr_t{2}, intptr_t{3}}) {
    uint32_t out[6] = {};
    ASSERT_EQ(vqReadBuffer(VQ_DEPTHBUFFER, out, format), 1);
    EXPECT_EQ(out[5], 0x01020304u * 6);
  }
  uint32_t out[6];
  EXPECT_EQ(vqReadBuffer(0, out, 1), 0);
  EXPECT_EQ(vqReadBuffer(4, out, 1), 0);
}

TEST_F(PixelTransferTest, ReadBuiltInLayouts) {
  uint8_t rgb[18];
  ASSERT_EQ(vqReadBuffer(VQ_COLORBUFFER, rgb, VQ_FORMAT_RGB24), 1);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(rgb[3 * i + 0], kPixels[i] & 0xFF);  // blue first, alpha dropped
    EXPECT_EQ(rgb[3 * i + 1], (kPixels[i] >> 8) & 0xFF);
    EXPECT_EQ(rgb[3 * i + 2], (kPixels[i] >> 16) & 0xFF);
  }
  uint16_t p555[6];
  ASSERT_EQ(vqReadBuffer(VQ_COLORBUFFER, p555, VQ_FORMAT_RGB555), 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p555[i], Rgb555(kPixels[i])) << i;
}

TEST_F(PixelTransferTest, ReadCallerLayouts) {
  struct Case {
    const char* name;
    VQ_PIXELFORMAT layout;
    uint32_t (*expected)(uint32_t);
  };
  const Case cases[] = {
      {"565", {3, 2, 16, 5, 6, 5, 0, 11, 5, 0, 0},
       [](uint32_t p) { return ((p >> 19) & 31) << 11 | ((p >> 10) & 63) << 5 | ((p >> 3) & 31); }},
      {"565 swapped", {3, 2, 16, 5, 6, 5, 0, 0, 5, 11, 0},
       [](uint32_t p) { return ((p >> 3) & 31) << 11 | ((p >> 10) & 63) << 5 | ((p >> 19) & 31); }},
      {"24 red first", {3, 2, 24, 8, 8, 8, 0, 0, 8, 16, 0},
       [](uint32_t p) { return (p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16; }},
      {"1555 with alpha", {3, 2, 16, 5, 5, 5, 1, 10, 5, 0, 15},
       [](uint32_t p) { return Rgb555(p) | (p >> 31) << 15; }},
      // Same bytes per pixel: copied raw whatever the channel positions.
      {"32 other shifts", {3, 2, 32, 8, 8, 8, 8, 0, 8, 16, 24}, [](uint32_t p) { return p; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int bytes = c.layout.bitsPerPixel / 8;
    std::vector<uint8_t> out(6 * bytes, 0);
    ASSERT_EQ(vqReadBuffer(VQ_COLORBUFFER, out.data(), vqFormatOf(&c.layout)), 1);
    for (int i = 0; i < 6; ++i) {
      uint32_t got = 0;
      std::memcpy(&got, &out[i * bytes], bytes);
      EXPECT_EQ(got, c.expected(kPixels[i])) << i;
    }
  }
}

TEST_F(PixelTransferTest, RefusedConversionLeavesDestination) {
  const VQ_PIXELFORMAT layouts[] = {
      {4, 2, 16, 5, 6, 5, 0, 11, 5, 0, 0},  // fast path, other width
      {3, 1, 24, 8, 8, 8, 0, 16, 8, 0, 0},  // other height
      {3, 2, 12, 4, 4, 4, 0, 8, 4, 0, 0},   // not whole bytes
      {3, 2, 16, 5, 5, 5, 0, 40, 5, 0, 0},  // shift beyond the word
  };
  for (const auto& layout : layouts) {
    uint8_t out[32];
    std::memset(out, 0xAB, sizeof out);
    EXPECT_EQ(vqReadBuffer(VQ_COLORBUFFER, out, vqFormatOf(&layout)), 1);
    for (uint8_t b : out) ASSERT_EQ(b, 0xAB);
  }
  uint32_t out[6];
  EXPECT_EQ(vqReadBuffer(VQ_COLORBUFFER, out, 7), 0);  // neither a format nor an address
}

TEST_F(PixelTransferTest, WriteLayouts) {
  const uint8_t rgb[18] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  ASSERT_EQ(vqWriteBuffer(VQ_COLORBUFFER, rgb, VQ_FORMAT_RGB24), 1);
  EXPECT_EQ(Pixel(0, 0), 0x00030201u);  // no alpha bits in the source: alpha 0
  EXPECT_EQ(Pixel(2, 1), 0x00121110u);

  // 5-bit channels widen by repeating their bits: 31 -> 255, 16 -> 132, 1 -> 8.
  const uint16_t p555[6] = {0x7FFF, 16 << 10 | 1 << 5 | 0, 0, 1, 0x7C00, 0x03E0};
  ASSERT_EQ(vqWriteBuffer(VQ_COLORBUFFER, p555, VQ_FORMAT_RGB555), 1);
  const uint32_t expected555[6] = {0x00FFFFFF, 0x00840800, 0, 0x00000008, 0x00FF0000, 0x0000FF00};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ctx_->colorBuffer[i], expected555[i]) << i;

  // A 4-4-4-4 layout widens alpha too.
  const VQ_PIXELFORMAT argb4444 = {3, 2, 16, 4, 4, 4, 4, 8, 4, 0, 12};
  const uint16_t p4444[6] = {0xF000, 0x8421, 0xFFFF, 0, 0x0F00, 0x1234};
  ASSERT_EQ(vqWriteBuffer(VQ_COLORBUFFER, p4444, vqFormatOf(&argb4444)), 1);
  const uint32_t expected4444[6] = {0xFF000000, 0x88442211, 0xFFFFFFFF, 0, 0x00FF0000, 0x11223344};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ctx_->colorBuffer[i], expected4444[i]) << i;

  // The kit's own layout is copied unchanged.
  const VQ_PIXELFORMAT native = vqNativeLayout(3, 2);
  ASSERT_EQ(vqWriteBuffer(VQ_COLORBUFFER, kPixels, vqFormatOf(&native)), 1);
  EXPECT_EQ(std::memcmp(ctx_->colorBuffer, kPixels, sizeof kPixels), 0);

  const uint32_t depth[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(vqWriteBuffer(VQ_DEPTHBUFFER, depth, VQ_FORMAT_RGB24), 1);
  EXPECT_EQ(Depth(2, 1), 6u);
}

// The fast paths must give exactly the per-pixel rule's pixels, at every remainder length.
TEST(PixelConvert, FastPathsEqualPerPixelRule) {
  const VQ_PIXELFORMAT fastLayouts[] = {
      {0, 1, 16, 5, 6, 5, 0, 11, 5, 0, 0},
      {0, 1, 16, 5, 6, 5, 0, 0, 5, 11, 0},
      {0, 1, 24, 8, 8, 8, 0, 16, 8, 0, 0},
      {0, 1, 24, 8, 8, 8, 0, 0, 8, 16, 0},
  };
  std::mt19937 random(1234);
  for (int width = 1; width <= 11; ++width) {
    std::vector<uint32_t> src(width);
    for (auto& p : src) p = random();
    VQ_PIXELFORMAT source = vqNativeLayout(width, 1);
    for (VQ_PIXELFORMAT dst : fastLayouts) {
      dst.width = width;
      const size_t bytes = width * dst.bitsPerPixel / 8;
      std::vector<uint8_t> fast(bytes + 4, 0xCD), slow(bytes + 4, 0xCD);
      ASSERT_EQ(vqConvertPixels(&dst, fast.data(), &source, src.data()), 1);
      ASSERT_EQ(vq::ConvertPixelsPerPixel(dst, slow.data(), source, src.data()), 1);
      EXPECT_EQ(fast, slow) << "width " << width << " bpp " << dst.bitsPerPixel << " red shift " << dst.redShift;
    }
  }
}

// Caller layouts are outside input: random mutations of valid layouts never reach past the
// buffers (the sanitizers watch) and either convert by the per-pixel rule or change nothing.
TEST(PixelConvert, MutatedLayoutsAreSafe) {
  DebugCapture quiet;
  ASSERT_NE(vqInitRenderer(0, 5, 3, 32), nullptr);
  std::mt19937 random(77);
  std::vector<uint32_t> pixels(15);
  for (auto& p : pixels) p = random();
  vqWriteBuffer(VQ_COLORBUFFER, pixels.data(), VQ_FORMAT_RAW32);
  const int interesting[] = {-1, 0, 1, 3, 5, 7, 8, 15, 16, 24, 31, 32, 33, 64, 1 << 30};
  for (int round = 0; round < 3000; ++round) {
    VQ_PIXELFORMAT layout = vqRgb555Layout(5, 3);
    int* words = &layout.width;
    for (int k = 0; k < 3; ++k) {
      words[random() % 11] = (random() % 2) ? interesting[random() % std::size(interesting)]
                                            : static_cast<int>(random() % 40);
    }
    std::vector<uint8_t> out(15 * 4 + 8, 0x5A);
    ASSERT_EQ(vqReadBuffer(VQ_COLORBUFFER, out.data(), vqFormatOf(&layout)), 1);
    const bool converts = vq::UsableLayout(layout) && layout.width == 5 && layout.height == 3;
    if (!converts) {
      for (uint8_t b : out) ASSERT_EQ(b, 0x5A) << round;
    }
    for (size_t i = 15 * 4; i < out.size(); ++i) ASSERT_EQ(out[i], 0x5A) << round;
    ASSERT_EQ(vqWriteBuffer(VQ_COLORBUFFER, out.data(), vqFormatOf(&layout)), 1);
  }
  vqCloseRenderer();
}

}  // namespace
