// Composition of the read-backs: coverage, colour columns, glow, placement.
#include <gtest/gtest.h>

#include <cstring>

#include "compose.h"
#include "engine_fixture.h"

namespace engine_test {
namespace {

TEST(ColorColumn, EachAdjustmentAsDefined) {
  struct Case {
    ColorColumn column;
    uint8_t in[3], out[3];  // B, G, R
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {10, 100, 200}, {10, 100, 200}},
      {{10, 0, 0, 0}, {10, 100, 200}, {36, 126, 226}},         // brightness +25.5
      {{-90, 0, 0, 0}, {10, 100, 250}, {0, 0, 21}},            // clamped at 0
      {{0, 10, 0, 0}, {100, 128, 200}, {72, 128, 255}},        // contrast x2 about 128
      {{0, -10, 0, 0}, {0, 100, 255}, {128, 128, 128}},        // contrast 0: grey
      {{0, 0, 100, 0}, {10, 100, 200}, {10, 100, 200}},        // a whole turn of hue
      {{0, 0, 0, -100}, {0, 0, 255}, {128, 128, 128}},         // no saturation: its lightness
      {{0, 0, 100.0f / 3, 0}, {0, 0, 255}, {0, 255, 0}},       // red turned 120 degrees: green
  };
  for (const Case& c : cases) {
    uint8_t pixel[3] = {c.in[0], c.in[1], c.in[2]};
    engine::ApplyColorColumn(c.column, pixel);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(pixel[k], c.out[k], 1) << k << " " << c.column.fBrightness << " " << c.column.iContrast;
  }
}

TEST(Compose, CoverageColumnsAndGlowByTheMask) {
  ImageDesc& desc = DefaultRecord(9, 9);
  constexpr int kSide = 9;
  engine::RenderPixels px;
  px.color.assign(kSide * kSide * 4, 50);
  px.background.assign(kSide * kSide * 4, 50);
  px.mask.assign(kSide * kSide, 0);
  px.haveBackground = true;
  px.mask[4 * kSide + 4] = engine::MASK_OBJECT;   // centre: the object
  px.mask[4 * kSide + 5] = engine::MASK_GLOW;     // right of it: the glow band
  px.mask[0] = engine::MASK_SHADOW;               // a shadow pixel
  px.color[(8 * kSide + 8) * 4] = 200;            // a mark style's fill: colour unlike the background
  desc.oImageProcDesc.iFlags = engine::COLUMN1_ON;
  desc.oImageProcDesc.oColumn1 = {10, 0, 0, 0};
  desc.oImageProcDesc.oColumn2 = {-10, 0, 0, 0};  // off: its flag is clear
  desc.oSceneDesc.iGlowOn = 1;
  desc.fGlowStrength = 1.0f / 15;                 // band of one pixel round the glow zone
  desc.oSceneDesc.fGlowColor[0] = 1;
  desc.oSceneDesc.fGlowColor[1] = desc.oSceneDesc.fGlowColor[2] = 0;
  std::vector<uint8_t> content;
  engine::ComposeContent(desc, px, true, kSide, kSide, 1.0f, content);
  auto at = [&](int x, int y) { return &content[(static_cast<size_t>(y) * kSide + x) * 4]; };
  EXPECT_EQ(at(4, 4)[3], 255);
  EXPECT_EQ(at(4, 4)[0], 76);  // column 1 on covered pixels only
  EXPECT_EQ(at(8, 8)[3], 255);
  EXPECT_EQ(at(0, 0)[3], 255);  // shadow
  EXPECT_EQ(at(0, 0)[0], 50);   // column 2 is off
  EXPECT_EQ(at(2, 2)[3], 0);
  EXPECT_EQ(at(2, 2)[0], 50);
  // The glow: full on its band, a ninth one pixel further, nothing beyond, never over the object.
  EXPECT_EQ(at(5, 4)[2], 255);
  EXPECT_EQ(at(5, 4)[3], 255);
  EXPECT_NEAR(at(6, 4)[2], 50 + (255 - 50) / 9.0, 1);
  EXPECT_EQ(at(6, 4)[3], 0);
  EXPECT_EQ(at(7, 4)[2], 50);
  EXPECT_EQ(at(4, 4)[2], 76);

  // A failed render: the background alone, transparent.
  engine::ComposeContent(desc, px, false, kSide, kSide, 1.0f, content);
  EXPECT_EQ(at(4, 4)[0], 50);
  EXPECT_EQ(at(4, 4)[3], 0);

  // Placement: the content at its offset, the rest of the canvas zero.
  std::vector<uint8_t> canvas(12 * 11 * 4, 0x77);
  engine::PlaceInCanvas(content, kSide, kSide, 2, 1, 12, 11, canvas.data());
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= 2 && x < 11 && y >= 1 && y < 10;
      EXPECT_EQ(canvas[(static_cast<size_t>(y) * 12 + x) * 4], inside ? 50 : 0) << x << "," << y;
    }
}

}  // namespace
}  // namespace engine_test
