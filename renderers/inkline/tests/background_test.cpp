#include <cstdint>
#include <vector>

#include "imaging/image.h"
#include "inkline_fixture.h"

namespace inkline_test {
namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

class InklineBackground : public ::testing::Test {
 protected:
  InklineBackground() : host_(ShippedParameterFile().c_str()) {}
  void SetUp() override {
    ASSERT_NE(host_.module(), nullptr);
    ri = host_.Bind();
    ASSERT_EQ(ri.riInitRenderer(8, 8, 32), 1);
    // A 4 x 4 red picture in the current folder.
    std::vector<uint32_t> pixels(16, kRed);
    imaging::Image* image = imaging::CreateImage(4, 4, "BGRA", pixels.data());
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(imaging::WriteImage(image, "red.bmp"));
    imaging::DestroyImage(image);
    scene_.camera.viewportWidth = 8;
    scene_.camera.viewportHeight = 8;
    scene_.backgroundColor[2] = 1.0f;
    ri.riSetParameter(0, "ClipSize", 8 << 16 | 8);
  }
  void TearDown() override {
    if (ri.riCloseRenderer) ri.riCloseRenderer();
  }
  std::vector<uint32_t> RenderAndRead(const char* file, int place) {
    std::snprintf(scene_.backgroundFile, sizeof scene_.backgroundFile, "%s", file);
    ri.riSetParameter(0, "BkImagePlace", place);
    ri.riRenderScene(&scene_);
    std::vector<uint32_t> window(64, 0);
    EXPECT_EQ(ri.riGetBuffer(0x10, window.data()), 1);
    return window;
  }

  PluginHost host_;
  Inkline ri{};
  PX_SCENE scene_{};
};

TEST_F(InklineBackground, StretchedOverTheClipArea) {
  std::vector<uint32_t> window = RenderAndRead("red.bmp", 0);
  EXPECT_EQ(window[0] & 0xFFFFFF, kRed & 0xFFFFFF);
  EXPECT_EQ(window[63] & 0xFFFFFF, kRed & 0xFFFFFF);
  EXPECT_STREQ(scene_.backgroundFile, "red.bmp");
}

TEST_F(InklineBackground, CentredOnTheBackgroundColour) {
  std::vector<uint32_t> window = RenderAndRead("red.bmp", 4);
  EXPECT_EQ(window[0], kBlue);
  EXPECT_EQ(window[1 * 8 + 1], kBlue);
  EXPECT_EQ(window[2 * 8 + 2] & 0xFFFFFF, kRed & 0xFFFFFF);  // the picture sits at (2, 2)
  EXPECT_EQ(window[5 * 8 + 5] & 0xFFFFFF, kRed & 0xFFFFFF);
  EXPECT_EQ(window[6 * 8 + 6], kBlue);
}

TEST_F(InklineBackground, AnUnreadableNewFileIsEmptiedInTheScene) {
  std::vector<uint32_t> window = RenderAndRead("missing.bmp", 0);
  EXPECT_EQ(scene_.backgroundFile[0], '\0');
  EXPECT_EQ(window[0], kBlue);  // the flat colour of the scene
  EXPECT_EQ(window[63], kBlue);
}

}  // namespace
}  // namespace inkline_test
