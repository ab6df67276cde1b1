#include "renderer_common/renderer_desc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renderer_common/work_frames.h"
#include "vq/vq_debug.h"

namespace {

struct DebugCapture {
  std::string text;
  DebugCapture() {
    vqSetDebugHook([](const char* piece, void* self) { static_cast<DebugCapture*>(self)->text += piece; }, this);
  }
  ~DebugCapture() { vqSetDebugHook(nullptr, nullptr); }
};

const PX_RENDERERDESC kOwn = {sizeof(PX_RENDERERDESC), "TESTER", {1, 1}, 7};

TEST(CopyRendererDesc, RefusesAWrongSizeAndCopiesTheRightOne) {
  for (uint32_t size : {0u, 43u, 45u, 116u}) {
    DebugCapture debug;
    PX_RENDERERDESC desc{};
    desc.size = size;
    EXPECT_EQ(CopyRendererDesc(&desc, kOwn), 0);
    EXPECT_EQ(desc.size, size);
    EXPECT_EQ(desc.styleCount, 0);
    EXPECT_EQ(debug.text, "VQ:Invalid PX_RENDERERDESC size : " + std::to_string(size) + " (require 44)\n");
  }
  PX_RENDERERDESC desc{};
  desc.size = 44;
  EXPECT_EQ(CopyRendererDesc(&desc, kOwn), 1);
  EXPECT_STREQ(desc.name, "TESTER");
  EXPECT_EQ(desc.styleCount, 7);
  EXPECT_EQ(CopyRendererDesc(nullptr, kOwn), 0);
}

TEST(TakeOverPrimitiveMatrices, CopiesFifteenFloatsPerPrimitive) {
  std::vector<float> matrices(32);
  for (size_t i = 0; i < matrices.size(); ++i) matrices[i] = static_cast<float>(i + 1);
  PrimitiveMatrixTable[1][15] = -7.0f;
  PX_SCENE scene{};
  scene.primitiveCount = 2;
  scene.primitiveMatrices = matrices.data();
  EXPECT_EQ(TakeOverPrimitiveMatrices(&scene), 1);
  EXPECT_EQ(PrimitiveMatrixTable[0][0], 1.0f);
  EXPECT_EQ(PrimitiveMatrixTable[0][14], 15.0f);
  EXPECT_EQ(PrimitiveMatrixTable[1][0], 17.0f);
  EXPECT_EQ(PrimitiveMatrixTable[1][15], -7.0f);  // row 3, column 3 is not taken over
}

TEST(TakeOverPrimitiveMatrices, RefusesMoreThanTheTableHolds) {
  std::vector<float> matrices(16 * 1025, 2.0f);
  PrimitiveMatrixTable[0][0] = 9.0f;
  PX_SCENE scene{};
  scene.primitiveMatrices = matrices.data();
  scene.primitiveCount = 1025;
  DebugCapture debug;
  EXPECT_EQ(TakeOverPrimitiveMatrices(&scene), 0);
  EXPECT_EQ(debug.text, "VQ:Too many primitives : 1025 (limit 1024)\n");
  EXPECT_EQ(PrimitiveMatrixTable[0][0], 9.0f);  // nothing taken
  scene.primitiveCount = 1024;
  EXPECT_EQ(TakeOverPrimitiveMatrices(&scene), 1);
  scene.primitiveMatrices = nullptr;
  EXPECT_EQ(TakeOverPrimitiveMatrices(&scene), 0);
}

TEST(WorkFrames, MadeZeroFilledAtSizeAndReleasedByGroup) {
  ASSERT_TRUE(MakeColorDepthFrames(4, 3));
  ASSERT_TRUE(MakeMaskFrame(4, 3));
  ASSERT_TRUE(MakeShadowFrames(4, 3));
  EXPECT_EQ(g_pDepthFrame[11], 0u);
  EXPECT_EQ(g_pMaskFrame[11], 0u);
  g_pColorFrame[0] = 5;
  uint32_t* kept = g_pColorFrame;
  EXPECT_TRUE(MakeColorDepthFrames(4, 3));  // present at that size: kept
  EXPECT_EQ(g_pColorFrame, kept);
  EXPECT_TRUE(MakeColorDepthFrames(8, 6));  // another size: made again
  EXPECT_TRUE(g_colorDepthExtent.is(8, 6));
  EXPECT_EQ(g_pColorFrame[47], 0u);
  ReleaseMaskAndShadowFrames();
  EXPECT_EQ(g_pMaskFrame, nullptr);
  EXPECT_EQ(g_pShadowLayer, nullptr);
  EXPECT_EQ(g_maskExtent.pixels(), 0u);
  EXPECT_NE(g_pColorFrame, nullptr);
  ReleaseColorDepthFrames();
  ReleaseColorDepthFrames();  // twice is harmless
  EXPECT_EQ(g_pColorFrame, nullptr);
  EXPECT_FALSE(MakeMaskFrame(0, 5));
}

}  // namespace
