#include "scene_fixture.h"

namespace inkline_test {
namespace {

constexpr uint32_t kRaw = 0x80000000u;
constexpr uint32_t kSentinel = 0xA5A5A5A5u;

class InklineAntiAlias : public InklineScene {
 protected:
  // Renders the request with the scene kept, so its camera can be looked at afterwards.
  VQ_CAMERA RenderKeepingCamera(RenderRequest request, int x, int y, int w, int h) {
    std::string error;
    auto scene = testscenes::BuildScene(request, &error);
    EXPECT_TRUE(scene) << error;
    if (!scene) return {};
    RenderResult result;
    scene->Bind(request.options);
    VQ_CAMERA& camera = scene->record().camera;
    camera.viewportX = x;
    camera.viewportY = y;
    camera.viewportWidth = w;
    camera.viewportHeight = h;
    SetParametersFor(request);
    EXPECT_EQ(ri.riLoadScene(&scene->record()), 1);
    EXPECT_EQ(ri.riRenderScene(&scene->record()), 1);
    return camera;
  }
  void SetParametersFor(const RenderRequest& r) {
    ri.riSetParameter(r.style, "Reset", 0);
    ri.riSetParameter(r.style, "AntiAlias", r.antiAlias);
    ri.riSetParameter(r.style, "ClipSize", PackSize(r.options.width, r.options.height));
  }
};

// The test's own box filter: each output channel the truncated mean of its f x f block.
Picture BoxFilter(const Picture& big, int f) {
  Picture small{big.width / f, big.height / f, {}};
  for (int y = 0; y < small.height; ++y) {
    for (int x = 0; x < small.width; ++x) {
      uint32_t pixel = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        unsigned sum = 0;
        for (int dy = 0; dy < f; ++dy)
          for (int dx = 0; dx < f; ++dx) sum += big.pixels[(y * f + dy) * big.width + x * f + dx] >> shift & 0xFF;
        pixel |= (sum / (f * f)) << shift;
      }
      small.pixels.push_back(pixel);
    }
  }
  return small;
}

TEST_F(InklineAntiAlias, FactorTwoDrawsAtTwiceTheSizeAndRestoresIt) {
  RenderRequest request = Request(15, 100, 80);
  request.antiAlias = 1;
  ASSERT_EQ(ri.riInitRenderer(100, 80, 32), 1);
  const VQ_CAMERA camera = RenderKeepingCamera(request, 0, 0, 100, 80);
  EXPECT_EQ(ri.riGetParameter(0, "ImageSize"), 80 << 16 | 100);
  EXPECT_EQ(ri.riGetParameter(0, "ClipSize"), 80 << 16 | 100);
  EXPECT_EQ(camera.viewportWidth, 100);
  EXPECT_EQ(camera.viewportHeight, 80);
  std::vector<uint32_t> raw(200 * 160 + 1, kSentinel);
  ASSERT_EQ(ri.riGetBuffer(static_cast<int>(kRaw | 1), raw.data()), 1);
  EXPECT_NE(raw[200 * 160 - 1], kSentinel);
  EXPECT_EQ(raw[200 * 160], kSentinel);  // exactly 200 x 160 samples
  std::vector<uint32_t> plain(100 * 80, kSentinel);
  ASSERT_EQ(ri.riGetBuffer(1, plain.data()), 1);
  for (uint32_t p : plain) ASSERT_EQ(p >> 24, 0u);  // the filter writes no alpha
}

TEST_F(InklineAntiAlias, ValueThreeIsOnAtFactorOne) {
  RenderRequest request = Request(15, 40, 30);
  request.antiAlias = 3;
  const RenderResult result = Render(request);
  EXPECT_EQ(result.rendered, 1);
  ASSERT_EQ(result.rawColor.pixels.size(), 40u * 30u);  // raw reads work, W x H samples
  EXPECT_EQ(ri.riGetParameter(0, "ImageSize"), 30 << 16 | 40);
}

// Viewport words come back as they went in; odd ones too (101 x 2 / 2).
TEST_F(InklineAntiAlias, ViewportRestored) {
  const int cases[][4] = {{0, 0, 100, 80}, {0, 0, 101, 81}, {3, -5, 101, 80}};
  for (int antiAlias : {1, 2}) {
    RenderRequest request = Request(15, 100, 80);
    request.antiAlias = antiAlias;
    ASSERT_EQ(ri.riInitRenderer(100, 80, 32), 1);
    for (const auto& v : cases) {
      const VQ_CAMERA camera = RenderKeepingCamera(request, v[0], v[1], v[2], v[3]);
      EXPECT_EQ(camera.viewportX, v[0]);
      EXPECT_EQ(camera.viewportY, v[1]);
      EXPECT_EQ(camera.viewportWidth, v[2]);
      EXPECT_EQ(camera.viewportHeight, v[3]);
    }
  }
}

// The anti-aliased picture is exactly the box filter of the same scene drawn plainly at f
// times the size, and its depth that of each block's top-left sample.
TEST_F(InklineAntiAlias, EqualsTheBoxFilterOfABigRender) {
  for (int antiAlias : {1, 2}) {
    SCOPED_TRACE(antiAlias);
    const int f = antiAlias == 1 ? 2 : 4;
    RenderRequest big = Request(15, 48 * f, 40 * f);
    const RenderResult reference = Render(big);
    RenderRequest small = Request(15, 48, 40);
    small.antiAlias = antiAlias;
    const RenderResult result = Render(small);
    ASSERT_EQ(result.rendered, 1);
    const Picture filtered = BoxFilter(reference.color, f);
    for (size_t i = 0; i < filtered.pixels.size(); ++i) {
      ASSERT_EQ(result.color.pixels[i] & 0xFFFFFF, filtered.pixels[i]) << i;
      const size_t x = i % 48, y = i / 48;
      ASSERT_EQ(result.depth.pixels[i], reference.depth.pixels[y * f * big.options.width + x * f]) << i;
    }
    EXPECT_EQ(result.rawColor.pixels, reference.color.pixels);
  }
}

// The enlarged kit cannot start (a side beyond the kit's limit): nothing is drawn, the kit
// is back at W x H and the sizes are as they were.
TEST_F(InklineAntiAlias, AnEnlargedKitThatCannotStart) {
  RenderRequest request = Request(15, 20000, 2);
  request.antiAlias = 1;
  ASSERT_EQ(ri.riInitRenderer(20000, 2, 32), 1);
  DebugCapture debug;
  const VQ_CAMERA camera = [&] {
    std::string error;
    auto scene = testscenes::BuildScene(request, &error);
    SetParametersFor(request);
    EXPECT_EQ(ri.riRenderScene(&scene->record()), 0);
    return scene->record().camera;
  }();
  EXPECT_TRUE(debug.has("INKLINE anti-aliasing: no kit at 40000 x 4")) << debug.text();
  EXPECT_EQ(ri.riGetParameter(0, "ImageSize"), 2 << 16 | 20000);
  EXPECT_EQ(ri.riGetParameter(0, "ClipSize"), 2 << 16 | 20000);
  EXPECT_EQ(camera.viewportWidth, 20000);
  std::vector<uint32_t> pixels(20000 * 2, kSentinel);
  EXPECT_EQ(ri.riGetBuffer(1, pixels.data()), 1);  // a kit at W x H stands
}

}  // namespace
}  // namespace inkline_test
