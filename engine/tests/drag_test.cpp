// PT2Drag: the live scene in px.ini's drag style without anti-aliasing, shadow, glow or
// colour columns, with its axes; the posed scene kept until ReleaseDirectXRender.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine_fixture.h"

namespace engine_test {
namespace {

TEST(Drag, RendersTheDragStyleQuicklyAndWritesTheAxes) {
  if (!Draws(EFFECT_QUICK_PREVIEW)) GTEST_SKIP() << "inkline does not draw style 15";
  // The reference: a normal render in the drag style with the costly passes off.
  ImageDesc& reference = DefaultRecord(160, 128);
  SetText(reference, "Drag", EFFECT_QUICK_PREVIEW);
  reference.oSceneDesc.iAntiAlias = 0;
  reference.oSceneDesc.iShadowLights &= ~0xF;
  reference.oSceneDesc.iGlowOn = 0;
  reference.oImageProcDesc.iFlags = 0;
  reference.oAnmDesc.fPosition[0] = 30;
  ASSERT_EQ(GenerateImage2(&reference), 1);
  const Picture expected = Canvas(reference);
  int axes[8];
  std::memcpy(axes, reference.oSceneDesc.aiAxisPoints, sizeof axes);

  // The live record asks for another style, anti-aliasing, shadow, glow, columns and a file.
  ImageDesc& desc = DefaultRecord(160, 128);
  SetText(desc, "Drag", 0x20000);
  desc.oSceneDesc.iAntiAlias = 2;
  desc.oSceneDesc.iShadowLights |= 1;
  desc.oSceneDesc.iGlowOn = 1;
  desc.oImageProcDesc.iFlags = 0x10000;
  desc.oImageProcDesc.oColumn1.fBrightness = 50;
  desc.oOutputDesc.iOutputFlags = 0x1;
  std::snprintf(desc.oOutputDesc.szOutputPath, sizeof desc.oOutputDesc.szOutputPath, "%s",
                (Scratch() / "drag.png").string().c_str());
  desc.oAnmDesc.fPosition[0] = 30;
  std::memset(desc.oSceneDesc.aiAxisPoints, 0, sizeof desc.oSceneDesc.aiAxisPoints);
  ASSERT_EQ(PT2Drag(&desc, nullptr), 32);
  const Picture dragged = Canvas(desc);
  EXPECT_EQ(dragged.bgra, expected.bgra);
  EXPECT_EQ(std::memcmp(desc.oSceneDesc.aiAxisPoints, axes, sizeof axes), 0);
  EXPECT_NE(axes[0], axes[6]);
  EXPECT_FALSE(std::filesystem::exists(Scratch() / "drag.png"));
  EXPECT_EQ(desc.oSceneDesc.oStyle.effectCode, static_cast<EffectCode>(0x20000));  // the record keeps its style

  // Moved again after a release: the scene is posed anew and still right.
  EXPECT_EQ(ReleaseDirectXRender(), 1);
  ASSERT_EQ(PT2Drag(&desc, nullptr), 32);
  EXPECT_EQ(Canvas(desc).bgra, expected.bgra);

  EXPECT_EQ(PT2Drag(nullptr, nullptr), 0);
  desc.iSize = 1;
  EXPECT_EQ(PT2Drag(&desc, nullptr), 0);
}

}  // namespace
}  // namespace engine_test

