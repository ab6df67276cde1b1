/*
 * Drives the plug-in through its bound functions: each test starts the renderer at a small size,
 * sets parameters or hands it a synthetic scene, then checks return codes, copied pixels and
 * captured debug text. The fixture binds ri before a test and closes the renderer after it.
 * Destination buffers start from a known value, so an unchanged pixel shows that a read copied
 * nothing there or stopped in time.
 */
#include <cstdint>
#include <vector>

#include "inkline_fixture.h"

namespace inkline_test {
namespace {

class InklineRender : public ::testing::Test {
 protected:
  InklineRender() : host_(ShippedParameterFile().c_str()) {}
  void SetUp() override {
    ASSERT_NE(host_.module(), nullptr);
    ri = host_.Bind();
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp has failed; ri is then still
    // value-initialised, so the pointer is tested before the call.
    if (ri.riCloseRenderer) ri.riCloseRenderer();
  }

  // A scene of `count` primitives with distinct geometry and an 8 x 8 viewport.
  PX_SCENE MakeScene(int count) {
    // The vector gets its full size before addresses are taken, because assign may reallocate. The
    // scene borrows the fixture's storage, so the next MakeScene call makes an earlier scene
    // unusable.
    primitives_.assign(count, VQ_PRIMITIVE{});
    pointers_.clear();
    for (auto& p : primitives_) pointers_.push_back(&p);
    images_.assign(count, -1);
    matrices_.assign(static_cast<size_t>(count) * 16, 1.0f);
    PX_SCENE scene{};
    scene.primitiveCount = count;
    scene.primitives = pointers_.data();
    scene.primitiveImage = images_.data();
    scene.primitiveMatrices = matrices_.data();
    scene.geometryCount = count;
    scene.geometry = pointers_.data();
    scene.camera.viewportWidth = 8;
    scene.camera.viewportHeight = 8;
    return scene;
  }

  PluginHost host_;
  Inkline ri{};
  std::vector<VQ_PRIMITIVE> primitives_;
  std::vector<VQ_PRIMITIVE*> pointers_;
  std::vector<int32_t> images_;
  std::vector<float> matrices_;
};

TEST_F(InklineRender, StartAndCloseTheKit) {
  ASSERT_EQ(ri.riInitRenderer(16, 8, 24), 1);
  // The height sits in the upper 16 bits and the width in the lower: 16 x 8 reads back as 8 *
  // 65536 + 16 = 524304.
  EXPECT_EQ(ri.riGetParameter(0, "ImageSize"), 8 << 16 | 16);
  EXPECT_EQ(ri.riGetParameter(0, "ImageFormat"), 24);
  std::vector<uint32_t> pixels(16 * 8, 0xDEADBEEFu);
  EXPECT_EQ(ri.riGetBuffer(1, pixels.data()), 1);
  EXPECT_NE(pixels[0], 0xDEADBEEFu);

  EXPECT_EQ(ri.riSetParameter(0, "ImageSize", 4 << 16 | 6), 1);
  EXPECT_EQ(ri.riGetParameter(0, "ImageSize"), 4 << 16 | 6);
  // Setting the size also replaces the 24-bit format chosen at the start with 32.
  EXPECT_EQ(ri.riGetParameter(0, "ImageFormat"), 32);

  ri.riCloseRenderer();
  ri.riCloseRenderer();  // a second close does nothing harmful
  std::fill(pixels.begin(), pixels.end(), 0xDEADBEEFu);
  EXPECT_EQ(ri.riGetBuffer(1, pixels.data()), 0);  // no kit context: nothing copied
  EXPECT_EQ(pixels[0], 0xDEADBEEFu);
}

TEST_F(InklineRender, AFailedStartLeavesNoKitAndKeepsTheSize) {
  ASSERT_EQ(ri.riInitRenderer(16, 8, 32), 1);
  // The refused start still discards the running kit, while the earlier 16 x 8 stays readable as a
  // parameter.
  EXPECT_EQ(ri.riInitRenderer(0, 0, 32), 0);
  EXPECT_EQ(ri.riGetParameter(0, "ImageSize"), 8 << 16 | 16);
  // Without a kit context nothing is read, whatever the flag: style 0's depth block and the
  // flat background answered 1 before.
  std::vector<uint32_t> pixels(16 * 8, 7);
  for (int flags : {0x1, 0x2, 0x8, 0x10, static_cast<int>(0x80000002u)}) {
    EXPECT_EQ(ri.riGetBuffer(flags, pixels.data()), 0) << flags;
  }
  // A raw read fails anyway while anti-aliasing is off; turning it on leaves the missing kit as
  // the reason for the 0.
  ri.riSetParameter(0, "AntiAlias", 1);
  EXPECT_EQ(ri.riGetBuffer(static_cast<int>(0x80000010u), pixels.data()), 0);
  EXPECT_EQ(pixels[127], 7u);
  EXPECT_EQ(ri.riSetParameter(0, "ImageSize", 0), 0);
}

TEST_F(InklineRender, BufferFlagsAndMissingSources) {
  ASSERT_EQ(ri.riInitRenderer(4, 2, 32), 1);
  // The frame holds 4 x 2 = 8 pixels, so dst[8] exposes an overrun, and 64 entries also leave room
  // for the 32-sample read at the end.
  std::vector<uint32_t> dst(64, 0x12345678u);
  EXPECT_EQ(ri.riGetBuffer(static_cast<int>(0x80000001u), dst.data()), 0);  // raw read without anti-aliasing
  EXPECT_EQ(dst[0], 0x12345678u);
  EXPECT_EQ(ri.riGetBuffer(4, dst.data()), 0);  // no shadow layer
  EXPECT_EQ(ri.riGetBuffer(8, dst.data()), 0);  // no mask frame
  EXPECT_EQ(ri.riGetBuffer(0, dst.data()), 0);
  EXPECT_EQ(ri.riGetBuffer(0x20, dst.data()), 0);
  EXPECT_EQ(dst[0], 0x12345678u);
  EXPECT_EQ(ri.riGetBuffer(5, dst.data()), 1);  // flag 1 only: flag 4 alone would fail
  EXPECT_NE(dst[0], 0x12345678u);
  EXPECT_EQ(dst[8], 0x12345678u);  // exactly W x H pixels

  ri.riSetParameter(0, "Style", 2);
  std::fill(dst.begin(), dst.end(), 0);
  EXPECT_EQ(ri.riGetBuffer(2, dst.data()), 1);
  EXPECT_EQ(dst[7], 0xFFFFFFFFu);
  EXPECT_EQ(dst[8], 0u);
  ri.riSetParameter(0, "AntiAlias", 1);
  EXPECT_EQ(ri.riGetBuffer(static_cast<int>(0x80000001u), dst.data()), 0);  // no super-sampled frame yet
  // AntiAlias 1 doubles both sides, and this read works without a rendered frame. Index 31 is the
  // last sample and was zero until now.
  EXPECT_EQ(ri.riGetBuffer(static_cast<int>(0x80000002u), dst.data()), 1);  // 8 x 4 samples of 0xFF
  EXPECT_EQ(dst[31], 0xFFFFFFFFu);
}

TEST_F(InklineRender, LoadSceneResults) {
  ASSERT_EQ(ri.riInitRenderer(8, 8, 32), 1);
  DebugCapture debug;
  PX_SCENE scene = MakeScene(2);
  EXPECT_EQ(ri.riLoadScene(&scene), 1);
  // Two primitives remain, but no geometry does, which has its own result, -3, apart from the 0
  // for too many primitives.
  scene.geometryCount = 0;
  EXPECT_EQ(ri.riLoadScene(&scene), -3);
  EXPECT_TRUE(debug.has("No Non-Dup Geometry primitive !")) << debug.text();

  PX_SCENE large = MakeScene(1025);
  debug.clear();
  EXPECT_EQ(ri.riLoadScene(&large), 0);
  EXPECT_TRUE(debug.has("Too many primitives : 1025 (limit 1024)")) << debug.text();
  // The limit is inclusive: 1024 primitives load and 1025 do not.
  PX_SCENE full = MakeScene(1024);
  EXPECT_EQ(ri.riLoadScene(&full), 1);
}

TEST_F(InklineRender, RenderAnswersZeroUntilTheStylePassesExist) {
  ASSERT_EQ(ri.riInitRenderer(8, 8, 32), 1);
  PX_SCENE scene = MakeScene(1);
  ASSERT_EQ(ri.riLoadScene(&scene), 1);
  DebugCapture debug;
  // A parameter call for style 17 also makes it the current style, as the message of the next
  // render shows.
  ri.riSetParameter(17, "Reset", 0);
  EXPECT_EQ(ri.riRenderScene(&scene), 0);
  EXPECT_TRUE(debug.has("INKLINE style 17 \"sketch toon\": pass PrepareViewClones not available")) << debug.text();
  ri.riSetParameter(0, "Style", 19);
  EXPECT_EQ(ri.riRenderScene(&scene), 0);
}

TEST_F(InklineRender, FlatBackgroundFillsTheVisibleWindow) {
  ASSERT_EQ(ri.riInitRenderer(8, 8, 32), 1);
  PX_SCENE scene = MakeScene(1);
  scene.camera.viewportWidth = 6;
  scene.camera.viewportHeight = 4;
  scene.backgroundColor[0] = 1.0f;
  scene.backgroundColor[1] = 0.5f;
  ri.riRenderScene(&scene);
  std::vector<uint32_t> dst(64, 0);
  // The read packs the 6 x 4 window without gaps, so its 24 pixels end at dst[23] although the
  // frame is 8 wide.
  EXPECT_EQ(ri.riGetBuffer(0x10, dst.data()), 1);
  // Channels are truncated, not rounded: 0.5 * 255 = 127.5 gives 0x7F. Blue stays 0 from the
  // zeroed scene, and alpha is opaque.
  EXPECT_EQ(dst[0], 0xFFFF7F00u);
  EXPECT_EQ(dst[23], 0xFFFF7F00u);
  EXPECT_EQ(dst[24], 0u);  // 6 x 4 pixels
}

TEST_F(InklineRender, TexturesOfTheSceneImages) {
  ASSERT_EQ(ri.riInitRenderer(8, 8, 32), 1);
  std::vector<uint8_t> pixels(4 * 4 * 4, 0x80);
  PX_IMAGE rgb{4, 4, 24, 2, nullptr, pixels.data()};
  PX_IMAGE empty{0, 4, 24, 2, nullptr, pixels.data()};
  PX_IMAGE* images[] = {&rgb, &empty};
  PX_SCENE scene = MakeScene(4);
  scene.images = images;
  scene.imageCount = 2;
  // Set after MakeScene, which resets the indices to -1. Four values fit the existing storage, so
  // scene.primitiveImage still points at them.
  images_ = {0, 1, 0, 7};            // the last index is beyond the scene's images
  primitives_[2].flags = 0x1000;     // translucent needs an image with alpha
  DebugCapture debug;
  ri.riRenderScene(&scene);
  EXPECT_TRUE(debug.has("Cannot find supported texture format for primitive 1")) << debug.text();
  EXPECT_TRUE(debug.has("Translucent/Tranparent primitive requires 32 bits image for texture")) << debug.text();
  EXPECT_FALSE(debug.has("primitive 0")) << debug.text();
  // Index 7 is skipped silently, unlike the zero-width image of primitive 1, which is reported.
  EXPECT_FALSE(debug.has("primitive 3")) << debug.text();
}

}  // namespace
}  // namespace inkline_test
