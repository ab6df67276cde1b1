/*
 * Checks shadow and glow on 64 x 64 renders of one style, against a plain render, the depth
 * read-back and golden images. Depth tells which pixels the object covers, and the mask tells
 * which effect reached a pixel. Both effects may change the colour of uncovered pixels only.
 */
#include <gtest/gtest.h>

#include "renderer_common/param_value.h"
#include "renderer_common/work_frames.h"
#include "renderer_testsupport/golden_image.h"
#include "scene_fixture.h"

namespace inkline_test {
namespace {

constexpr int kPreviewStyle = 15;
// Depth read back where nothing was drawn; any other value marks a covered pixel.
constexpr uint32_t kNoDepth = 0xFFFFFFFFu;

std::string GoldenPath(const std::string& name) { return std::string(LUMORA_TEST_DATA_DIR) + "/golden/" + name + ".png"; }

class InklineShadowGlow : public InklineScene {
 protected:
  // Settings carry ints, so fractional values travel as their float bits. Tests append to this
  // list to add or override a setting.
  static RenderRequest ShadowRequest(int mode) {
    RenderRequest r = Request(kPreviewStyle);
    r.settings = {{"ShadowMode", mode},           {"ShadowFlag", 3},
                  {"ShadowPlaneZ", Bits(-2.0f)},  {"SoftBlur", Bits(0.2f)},
                  {"SoftOpacity", Bits(0.7f)},    {"XOffset", Bits(0.62f)},
                  {"YOffset", Bits(0.6f)},        {"ShadowColor", 0x203040}};
    return r;
  }
};

TEST_F(InklineShadowGlow, CoveredPixelsKeepTheirColourAndModesMatchTheirGoldens) {
  const RenderResult plain = Render(Request(kPreviewStyle));
  for (int mode : {1, 2, 3}) {
    RenderRequest request = ShadowRequest(mode);
    request.settings.push_back({"GlowMode", 1});
    const RenderResult shaded = Render(request);
    ASSERT_EQ(shaded.rendered, 1);
    int changed = 0;
    for (size_t i = 0; i < plain.color.pixels.size(); ++i) {
      if (plain.depth.pixels[i] != kNoDepth) EXPECT_EQ(shaded.color.pixels[i], plain.color.pixels[i]) << mode << " " << i;
      else changed += shaded.color.pixels[i] != plain.color.pixels[i];
    }
    // Without a minimum, a render in which neither effect drew anything would pass the comparison
    // above.
    EXPECT_GT(changed, 20) << "mode " << mode;
    const std::string name = "shadow_inkline_mode" + std::to_string(mode);
    renderer_test::ExpectMatchesGolden(GoldenPath(name), shaded.color.pixels, 64, 64, 3);
    renderer_test::ExpectMatchesGolden(GoldenPath(name + "_mask"), renderer_test::MaskPicture(shaded.mask), 64, 64, 0);
  }
}

TEST_F(InklineShadowGlow, UnselectedLightsCastNothing) {
  const RenderResult plain = Render(Request(kPreviewStyle));
  RenderRequest request = ShadowRequest(2);
  // ShadowRequest has already put ShadowFlag 3 in the list; this later entry has to win, so the
  // order of the settings matters.
  request.settings.push_back({"ShadowFlag", 0});
  const RenderResult none = Render(request);
  EXPECT_EQ(none.color.pixels, plain.color.pixels);
  for (uint8_t m : none.mask) EXPECT_FALSE(m & PX_MASK_SHADOW);
}

TEST_F(InklineShadowGlow, GlowBandIsASquareDilationOfTheCoveredPixels) {
  RenderRequest request = Request(kPreviewStyle);
  request.settings = {{"GlowMode", 1}, {"GlowWidth", 3}, {"GLOWBlur", 0}};
  const RenderResult r = Render(request);
  const int w = 64, band = 3;
  for (int y = 0; y < w; ++y) {
    for (int x = 0; x < w; ++x) {
      // Brute-force reference: a pixel is near when a covered one lies at most 3 away in both x
      // and y. A covered pixel at (10,10) therefore reaches (13,13), a corner that a round band
      // would miss, but not (14,10).
      bool near = false;
      for (int dy = -band; dy <= band && !near; ++dy)
        for (int dx = -band; dx <= band && !near; ++dx) {
          const int sx = x + dx, sy = y + dy;
          // The bounds tests come first, so the depth index is formed only for positions inside
          // the picture.
          near = sx >= 0 && sy >= 0 && sx < w && sy < w && r.depth.pixels[static_cast<size_t>(sy) * w + sx] != kNoDepth;
        }
      const size_t i = static_cast<size_t>(y) * w + x;
      ASSERT_EQ((r.mask[i] & PX_MASK_GLOW) != 0, near) << x << "," << y;
      // The glow bit includes the covered pixels themselves, while the soft bit marks just the
      // band outside them.
      ASSERT_EQ((r.mask[i] & PX_MASK_SOFT) != 0, near && r.depth.pixels[i] == kNoDepth) << x << "," << y;
    }
  }
  // Replaces the last entry, so GLOWBlur must stay at the end of the list above.
  request.settings.back() = {"GLOWBlur", Bits(0.2f)};
  const RenderResult soft = Render(request);
  renderer_test::ExpectMatchesGolden(GoldenPath("glow_inkline_mask"), renderer_test::MaskPicture(soft.mask), 64, 64, 0);
}

}  // namespace
}  // namespace inkline_test
