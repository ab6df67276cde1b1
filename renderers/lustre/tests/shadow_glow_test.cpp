#include <gtest/gtest.h>

#include <cmath>

#include "lustre_fixture.h"
#include "renderer_common/work_frames.h"
#include "renderer_testsupport/golden_image.h"

namespace lustre_test {
namespace {

constexpr int kSize = 64;
const float kOrigin[3] = {0, 0, 0};

std::string GoldenPath(const std::string& name) { return std::string(LUMORA_TEST_DATA_DIR) + "/golden/" + name + ".png"; }

// A sphere seen from above (+z), with a light above it and the ground plane below.
class ShadowTest : public LustreTest {
 protected:
  PX_SCENE& TopDownScene() {
    builder_ = std::make_unique<SceneBuilder>();
    builder_->AddSphere(2.0f, kOrigin, Material(0.9f, 0.6f, 0.2f));
    builder_->AddLight(4, 3, 15);
    PX_SCENE& scene = builder_->Build(kSize, kSize, 0.9f, 0.9f, 0.8f);
    VQ_CAMERA& c = scene.camera;
    c.eye[2] = 20.0f;
    c.dir[2] = -1.0f;
    c.fov = 0.5f;
    return scene;
  }
  void Render(PX_SCENE& scene) {
    ASSERT_EQ(ri_.riLoadScene(&scene), 1);
    ASSERT_EQ(ri_.riRenderScene(&scene), 1);
  }
  // Colour and depth of a render with the current settings.
  void RenderFrames(std::vector<uint32_t>* colour, std::vector<uint32_t>* depth) {
    Render(TopDownScene());
    *colour = Colour();
    *depth = Read(PX_BUFFER_DEPTH, kSize, kSize);
  }
  void ShadowSettings(int mode, int flag) {
    Set("ShadowMode", mode);
    Set("ShadowFlag", flag);
    Set("ShadowPlaneZ", Bits(-3.0f));
    Set("ShadowColor", 0x203040);
    Set("SoftOpacity", Bits(1.0f));
    Set("SoftBlur", Bits(0.2f));  // 3 samples
    Set("XOffset", Bits(0.6f));
    Set("YOffset", Bits(0.58f));
  }
  std::unique_ptr<SceneBuilder> builder_;
};

TEST_F(ShadowTest, CoveredPixelsKeepTheirColourInEveryModeAndWithGlow) {
  Start(kSize, kSize, 0);
  std::vector<uint32_t> plain, depth;
  RenderFrames(&plain, &depth);
  for (int mode : {1, 2, 3}) {
    ShadowSettings(mode, 1);
    Set("GlowMode", 1);
    Set("GlowWidth", 4);
    std::vector<uint32_t> colour, depthNow;
    RenderFrames(&colour, &depthNow);
    int changed = 0;
    for (size_t i = 0; i < colour.size(); ++i) {
      if (depth[i] != 0xFFFFFFFFu) EXPECT_EQ(colour[i], plain[i]) << "mode " << mode << " pixel " << i;
      else changed += colour[i] != plain[i];
    }
    EXPECT_GT(changed, 20) << "mode " << mode << " casts a shadow";
  }
}

TEST_F(ShadowTest, NothingCastsWithoutASelectedLightOrWithTheOffsetOffTheImage) {
  Start(kSize, kSize, 0);
  std::vector<uint32_t> plain, depth;
  RenderFrames(&plain, &depth);
  struct Case {
    const char* what;
    int mode, flag;
    float xOffset;
  } cases[] = {{"mode 1, flag 0", 1, 0, 0.6f}, {"mode 2, flag 2 (no light 1)", 2, 2, 0.6f},
               {"drop shadow moved by the image width", 3, 1, 0.5f + 64.0f / 50.0f}};
  for (const Case& c : cases) {
    ShadowSettings(c.mode, c.flag);
    Set("XOffset", Bits(c.xOffset));
    std::vector<uint32_t> colour, depthNow;
    RenderFrames(&colour, &depthNow);
    EXPECT_EQ(colour, plain) << c.what;
    for (uint8_t m : Mask()) EXPECT_FALSE(m & PX_MASK_SHADOW) << c.what;
  }
}

TEST_F(ShadowTest, SoftBlendIsTheBoxMeanOfTheShadowBits) {
  Start(kSize, kSize, 0);
  ShadowSettings(2, 1);
  std::vector<uint32_t> colour, depth;
  RenderFrames(&colour, &depth);
  const auto mask = Mask();
  const auto layer = Read(PX_BUFFER_SHADOW, kSize, kSize);
  const int r = 3;
  const float shade[3] = {0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f};
  const float background[3] = {0.9f, 0.9f, 0.8f};
  int checked = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const size_t i = static_cast<size_t>(y) * kSize + x;
      if (!(mask[i] & PX_MASK_SOFT) || depth[i] != 0xFFFFFFFFu) continue;
      int n = 0, c = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= kSize || sy >= kSize) continue;
          ++n;
          c += mask[static_cast<size_t>(sy) * kSize + sx] & PX_MASK_SHADOW;
        }
      const double t = static_cast<double>(c) / n;
      for (int ch = 0; ch < 3; ++ch) {
        const int source = static_cast<int>(background[ch] * 255.0f);
        const int expected = static_cast<int>(255.0 * t * shade[ch] + (1.0 - t) * source);
        const int actual = static_cast<int>((layer[i] >> (16 - 8 * ch)) & 0xFF);
        ASSERT_NEAR(actual, expected, 1) << x << "," << y << " channel " << ch;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 50);
}

TEST_F(ShadowTest, ShadowModesMatchTheirGoldens) {
  Start(kSize, kSize, 0);
  for (int mode : {1, 2, 3}) {
    ShadowSettings(mode, 1);
    Set("SoftOpacity", Bits(0.7f));
    std::vector<uint32_t> colour, depth;
    RenderFrames(&colour, &depth);
    const std::string name = "shadow_lustre_mode" + std::to_string(mode);
    renderer_test::ExpectMatchesGolden(GoldenPath(name), colour, kSize, kSize, 3);
    std::vector<uint8_t> mask = Mask();
    renderer_test::ExpectMatchesGolden(GoldenPath(name + "_mask"), renderer_test::MaskPicture(mask), kSize, kSize, 0);
  }
}

// The band at step 1 is the square dilation of the covered pixels; with no blur the soft zone
// is the band's uncovered pixels.
TEST_F(ShadowTest, GlowBandIsASquareDilationOfTheCoveredPixels) {
  for (int antiAlias : {0, 1}) {
    Start(kSize, kSize, 0);
    Set("AntiAlias", antiAlias);
    Set("GlowMode", 1);
    Set("GlowWidth", 3);
    Set("GLOWBlur", 0);
    const int f = antiAlias ? 2 : 1, w = kSize * f;
    Render(TopDownScene());
    std::vector<uint8_t> mask(static_cast<size_t>(w) * w);
    std::vector<uint32_t> depth(mask.size());
    const int raw = antiAlias ? static_cast<int>(PX_BUFFER_RAW) : 0;
    ASSERT_EQ(ri_.riGetBuffer(raw | PX_BUFFER_MASK, mask.data()), 1);
    ASSERT_EQ(ri_.riGetBuffer(raw | PX_BUFFER_DEPTH, depth.data()), 1);
    const int band = 3 * f;
    for (int y = 0; y < w; ++y) {
      for (int x = 0; x < w; ++x) {
        bool near = false;
        for (int dy = -band; dy <= band && !near; dy += f)
          for (int dx = -band; dx <= band && !near; dx += f) {
            const int sx = x - dx, sy = y - dy;
            near = sx >= 0 && sy >= 0 && sx < w && sy < w && depth[static_cast<size_t>(sy) * w + sx] != 0xFFFFFFFFu;
          }
        const size_t i = static_cast<size_t>(y) * w + x;
        ASSERT_EQ((mask[i] & PX_MASK_GLOW) != 0, near) << "aa " << antiAlias << " at " << x << "," << y;
        ASSERT_EQ((mask[i] & PX_MASK_SOFT) != 0, near && depth[i] == 0xFFFFFFFFu) << x << "," << y;
        ASSERT_EQ((mask[i] & PX_MASK_COVERED) != 0, depth[i] != 0xFFFFFFFFu);
      }
    }
    if (!antiAlias) {
      Set("GLOWBlur", Bits(0.2f));
      Render(TopDownScene());
      renderer_test::ExpectMatchesGolden(GoldenPath("glow_lustre_mask"), renderer_test::MaskPicture(Mask()), kSize,
                                         kSize, 0);
    }
    TearDown();
  }
}

TEST_F(ShadowTest, ReadBacks) {
  Start(kSize, kSize, 0);
  ShadowSettings(2, 1);
  Set("AntiAlias", 1);
  Render(TopDownScene());
  // Flag 4 under anti-aliasing: the super-sampled layer reduced by the box filter, as the
  // image library's scaling by 1/f gives it.
  auto samples = Read(static_cast<int>(PX_BUFFER_RAW | PX_BUFFER_SHADOW), 2 * kSize, 2 * kSize);
  for (uint32_t& p : samples) p |= 0xFF000000u;  // the layer's alpha is 0; the library would weigh by it
  const auto reduced = Read(PX_BUFFER_SHADOW, kSize, kSize);
  imaging::Image* big = imaging::CreateImage(2 * kSize, 2 * kSize, "BGRA", samples.data());
  imaging::Image* small = imaging::ScaleImage(big, kSize, kSize);
  std::vector<uint32_t> scaled(kSize * kSize);
  ASSERT_TRUE(imaging::ExportPixels(small, 0, 0, kSize, kSize, "BGRA", scaled.data()));
  imaging::DestroyImages(big);
  imaging::DestroyImages(small);
  for (size_t i = 0; i < scaled.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8)
      ASSERT_NEAR(static_cast<int>((reduced[i] >> shift) & 0xFF), static_cast<int>((scaled[i] >> shift) & 0xFF), 1) << i;

  // 0x11: the colour frame, then the flat background (0x00RRGGBB) over the viewport's words.
  std::vector<uint32_t> both(2 * kSize * 2 * kSize, 0xDEADBEEF);
  ASSERT_EQ(ri_.riGetBuffer(0x11, both.data()), 1);
  for (int i = 0; i < kSize * kSize; ++i) ASSERT_EQ(both[i], 0x00E5E5CCu) << i;
  EXPECT_NE(both[kSize * kSize], 0x00E5E5CCu);  // past the viewport the colour frame stays
  // Shadow mode 0 renderer without shadow frames has no layer to give.
  TearDown();
  Start(kSize, kSize, 0);
  Render(TopDownScene());
  std::vector<uint32_t> none(kSize * kSize);
  EXPECT_EQ(ri_.riGetBuffer(PX_BUFFER_SHADOW, none.data()), 0);
}

}  // namespace
}  // namespace lustre_test
