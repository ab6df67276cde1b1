#include "scene/image_routines.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "scene/scene_globals.h"
#include "testsupport/temp_dir.h"

namespace {

using imaging::Image;
using Pixel = std::array<uint8_t, 4>;  // B, G, R, A

Image* SolidPicture(int w, int h, Pixel bgra) {
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) std::copy(bgra.begin(), bgra.end(), &pixels[i]);
  return imaging::CreateImage(w, h, "BGRA", pixels.data());
}

class Picture {
 public:
  explicit Picture(Image* image) : image_(image) {
    if (!image) return;
    width_ = imaging::Columns(image);
    pixels_.resize(static_cast<size_t>(width_) * imaging::Rows(image) * 4);
    imaging::ExportPixels(image, 0, 0, width_, imaging::Rows(image), "BGRA", pixels_.data());
  }
  ~Picture() { FreeImage(image_); }
  bool ok() const { return image_ != nullptr; }
  int width() const { return width_; }
  int height() const { return imaging::Rows(image_); }
  Pixel at(int x, int y) const {
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

 private:
  Image* image_;
  int width_ = 0;
  std::vector<uint8_t> pixels_;
};

constexpr Pixel kRed = {0, 0, 255, 255};
constexpr Pixel kBlue = {255, 0, 0, 255};
constexpr Pixel kClear = {0, 0, 0, 0};
constexpr Pixel kBackground = {99, 97, 82, 255};  // fBgColor 82, 97, 99

class ComposeBackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneDesc& s = m_oImageDesc.oSceneDesc;
    s.fBgColor[0] = 82 / 255.0f;
    s.fBgColor[1] = 97 / 255.0f;
    s.fBgColor[2] = 99 / 255.0f;
    s.iBgTiles = 0x20002;
    s.iBgPlacement = BG_STRETCH;
  }
};

TEST(FillSolid, TruncatesChannelsAndFillsEveryRow) {
  std::vector<uint8_t> buffer(3 * 2 * 4, 9);
  FillSolid(buffer.data(), 3, 2, 1.0f, 0.5f, 0.0f);
  for (size_t i = 0; i < buffer.size(); i += 4) {
    EXPECT_EQ(Pixel({buffer[i], buffer[i + 1], buffer[i + 2], buffer[i + 3]}), Pixel({0, 127, 255, 255}));
  }
}

TEST_F(ComposeBackgroundTest, CentredPictureOnBackgroundColourOrTransparent) {
  struct Case {
    int placement;
    Pixel around;
  } const cases[] = {{BG_CENTER, kBackground}, {BG_CENTER | BG_PREVIEW_FITTED, kClear}};
  for (const Case& c : cases) {
    m_oImageDesc.oSceneDesc.iBgPlacement = c.placement;
    Picture out(ComposeBackground(SolidPicture(100, 100, kRed), 256, 256, 256, 256, c.placement));
    ASSERT_TRUE(out.ok()) << imaging::LastError();
    EXPECT_EQ(out.width(), 256);
    EXPECT_EQ(out.at(78, 78), kRed);
    EXPECT_EQ(out.at(177, 177), kRed);
    EXPECT_EQ(out.at(77, 78), c.around);
    EXPECT_EQ(out.at(178, 177), c.around);
    EXPECT_EQ(out.at(0, 0), c.around);
  }
}

TEST_F(ComposeBackgroundTest, ContentSitsInTheMiddleOfTheCanvas) {
  Picture out(ComposeBackground(SolidPicture(10, 10, kRed), 300, 200, 100, 50, BG_CENTER));
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out.height(), 200);
  // Content at (100, 75); the 10 x 10 picture in its middle at (145, 95).
  EXPECT_EQ(out.at(145, 95), kRed);
  EXPECT_EQ(out.at(144, 95), kBackground);
  EXPECT_EQ(out.at(5, 5), kBackground);
}

TEST_F(ComposeBackgroundTest, LargerCentredPictureIsCutToItsMiddle) {
  // Left half red, right half blue, 400 wide, centred into 100 x 100: the cut shows the
  // middle, so the seam lands at x = 50.
  std::vector<uint8_t> pixels(400 * 100 * 4);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 400; ++x) std::copy_n((x < 200 ? kRed : kBlue).begin(), 4, &pixels[(y * 400 + x) * 4]);
  }
  Picture out(ComposeBackground(imaging::CreateImage(400, 100, "BGRA", pixels.data()), 100, 100, 100, 100, BG_CENTER));
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out.at(49, 50), kRed);
  EXPECT_EQ(out.at(50, 50), kBlue);
}

TEST_F(ComposeBackgroundTest, FittedLargePictureIsZoomedToTheContent) {
  m_oImageDesc.oSceneDesc.iBgPlacement = BG_CENTER | BG_PREVIEW_FITTED;
  Picture out(ComposeBackground(SolidPicture(300, 300, kBlue), 128, 128, 128, 128, BG_CENTER | BG_PREVIEW_FITTED));
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out.at(0, 0), kBlue);
  EXPECT_EQ(out.at(127, 127), kBlue);
}

TEST_F(ComposeBackgroundTest, TilesAreRoundedUpAndCutAtTheEdge) {
  // A 2 x 2 picture with one red and three blue pixels: each tile's top-left quarter is red.
  const uint8_t pixels[] = {0, 0, 255, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  Picture out(ComposeBackground(imaging::CreateImage(2, 2, "BGRA", pixels), 255, 255, 255, 255, BG_TILE));
  ASSERT_TRUE(out.ok());
  // Tiles of 128 x 128 at 0 and 128.
  EXPECT_EQ(out.at(0, 0), kRed);
  EXPECT_EQ(out.at(63, 63), kRed);
  EXPECT_EQ(out.at(64, 0), kBlue);
  EXPECT_EQ(out.at(128, 128), kRed);
  EXPECT_EQ(out.at(191, 191), kRed);
  EXPECT_EQ(out.at(127, 127), kBlue);
  EXPECT_EQ(out.at(254, 254), kBlue);
}

TEST_F(ComposeBackgroundTest, ZeroTileCountsCountAsOne) {
  m_oImageDesc.oSceneDesc.iBgTiles = 0;
  const uint8_t pixels[] = {0, 0, 255, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  Picture out(ComposeBackground(imaging::CreateImage(2, 2, "BGRA", pixels), 64, 64, 64, 64, BG_TILE));
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out.at(31, 31), kRed);
  EXPECT_EQ(out.at(32, 32), kBlue);
}

TEST_F(ComposeBackgroundTest, StretchFillsTheContent) {
  Picture out(ComposeBackground(SolidPicture(5, 7, kBlue), 200, 100, 100, 100, BG_STRETCH));
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out.at(50, 0), kBlue);
  EXPECT_EQ(out.at(149, 99), kBlue);
  EXPECT_EQ(out.at(49, 50), kClear);  // outside the content: transparent black
}

TEST_F(ComposeBackgroundTest, BadArgumentsGiveNothingAndFreeThePicture) {
  EXPECT_EQ(ComposeBackground(nullptr, 10, 10, 10, 10, BG_STRETCH), nullptr);
  EXPECT_EQ(ComposeBackground(SolidPicture(2, 2, kRed), 0, 10, 10, 10, BG_STRETCH), nullptr);
  EXPECT_EQ(ComposeBackground(SolidPicture(2, 2, kRed), 10, 10, 10, -1, BG_TILE), nullptr);
}

TEST(ResampleNearest, HalvingTakesEverySecondPixelFromTheFirst) {
  const int sw = 512, sh = 512;
  std::vector<uint8_t> src(static_cast<size_t>(sw) * sh * 4);
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < sw; ++x) {
      uint8_t* p = &src[(static_cast<size_t>(y) * sw + x) * 4];
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(x >> 8);
      p[2] = static_cast<uint8_t>(y);
      p[3] = static_cast<uint8_t>(y >> 8);
    }
  }
  std::vector<uint8_t> dst(256 * 256 * 4);
  ASSERT_EQ(ResampleNearest(dst.data(), src.data(), 256, 256, sw, sh, 4), 1);
  for (int i : {0, 1, 100, 255}) {
    for (int j : {0, 1, 77, 255}) {
      const uint8_t* p = &dst[(static_cast<size_t>(i) * 256 + j) * 4];
      EXPECT_EQ(p[0] | p[1] << 8, 2 * j);
      EXPECT_EQ(p[2] | p[3] << 8, 2 * i);
    }
  }
}

TEST(ResampleNearest, EnlargingRepeatsPixelsWithinTheSource) {
  // 3 -> 7 and 7 -> 3 columns with 3 bytes per pixel: every read stays inside the source
  // (the sanitizer watches), and the last destination pixel comes from the last source pixel.
  const std::vector<uint8_t> src = {1, 1, 1, 2, 2, 2, 3, 3, 3};
  std::vector<uint8_t> dst(7 * 3);
  ASSERT_EQ(ResampleNearest(dst.data(), src.data(), 7, 1, 3, 1, 3), 1);
  EXPECT_EQ(dst, (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3}));
  std::vector<uint8_t> wide(7 * 3 * 3);
  for (size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<uint8_t>(i / 3);
  std::vector<uint8_t> narrow(3 * 2 * 3);
  ASSERT_EQ(ResampleNearest(narrow.data(), wide.data(), 3, 2, 7, 3, 3), 1);
}

TEST(ResampleNearest, RefusesEmptySizes) {
  uint8_t dst[16] = {}, src[16] = {};
  EXPECT_EQ(ResampleNearest(dst, src, 2, 2, 0, 2, 4), 0);
  EXPECT_EQ(ResampleNearest(dst, src, 2, 2, 2, 0, 4), 0);
  EXPECT_EQ(ResampleNearest(dst, src, 0, 2, 2, 2, 4), 0);
  EXPECT_EQ(ResampleNearest(dst, src, 2, 2, 2, 2, 0), 0);
  EXPECT_EQ(ResampleNearest(nullptr, src, 2, 2, 2, 2, 4), 0);
}

TEST(RgbToHsl, KnownColours) {
  struct Case {
    float r, g, b;
    float hue, lightness, saturation;
  } const cases[] = {
      {0.2f, 0.2f, 0.2f, 0, 0.2f, 0},  {1, 0, 0, 0, 0.5f, 1},      {0, 0, 1, 240, 0.5f, 1},
      {0, 1, 0, 120, 0.5f, 1},         {1, 0, 1, 300, 0.5f, 1},    {1, 1, 1, 0, 1, 0},
      {0.8f, 0.6f, 0.6f, 0, 0.7f, 1 / 3.0f}, {0.2f, 0.1f, 0.4f, 260, 0.25f, 0.6f},
  };
  for (const Case& c : cases) {
    float hue = -1, lightness = -1, saturation = -1;
    RgbToHsl(c.r, c.g, c.b, &hue, &lightness, &saturation);
    EXPECT_NEAR(hue, c.hue, 1e-3) << c.r << " " << c.g << " " << c.b;
    EXPECT_NEAR(lightness, c.lightness, 1e-5);
    EXPECT_NEAR(saturation, c.saturation, 1e-5);
  }
  EXPECT_EQ(MaxOf3(0.1f, 0.7f, 0.3f), 0.7f);
  EXPECT_EQ(MinOf3(0.1f, 0.7f, -0.3f), -0.3f);
}

TEST(GetImageDelay, CommonDelayOfTheFrames) {
  struct Case {
    std::vector<int> delays;
    int expected;
  } const cases[] = {{{10, 10, 10}, 10}, {{10, 20, 10}, -1}, {{10, 10, 20}, -1}, {{7}, 7}};
  testsupport::TempDir dir;
  int n = 0;
  for (const Case& c : cases) {
    Image* list = nullptr;
    for (int delay : c.delays) {
      Image* frame = SolidPicture(4, 4, kRed);
      imaging::SetDelay(frame, delay);
      if (list) imaging::AppendFrame(list, frame);
      else list = frame;
    }
    const std::string path = (dir / ("anim" + std::to_string(n++) + ".gif")).string();
    ASSERT_TRUE(imaging::WriteImage(list, path.c_str())) << imaging::LastError();
    FreeImage(list);
    EXPECT_EQ(GetImageDelay(path.c_str()), c.expected) << path;
  }
  EXPECT_EQ(GetImageDelay((dir / "missing.gif").string().c_str()), -1);
}

}  // namespace
