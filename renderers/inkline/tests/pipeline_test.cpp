#include <cmath>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "platform/ptr32.h"
#include "renderer_common/work_frames.h"
#include "scene_fixture.h"

namespace inkline_test {
namespace {

constexpr uint32_t kNoDepth = 0xFFFFFFFFu;

class InklinePipeline : public InklineScene {};

// Every style renders its picture: no refusal, and something besides the background.
TEST_F(InklinePipeline, ResultOfEveryStyle) {
  RenderRequest request = Request(15);
  ASSERT_EQ(ri.riInitRenderer(64, 64, 32), 1);
  const uint32_t background = BackgroundOf(request);
  for (int style = 0; style < 19; ++style) {
    SCOPED_TRACE(style);
    request.style = style;
    DebugCapture debug;
    const RenderResult result = RenderAgain(request);
    EXPECT_EQ(result.rendered, 1);
    EXPECT_FALSE(debug.has("\": pass ")) << debug.text();
    EXPECT_GT(Covered(result.color, background), 150);
  }
}

// A refused style under anti-aliasing must not leave the sizes multiplied: before, each such
// render multiplied the image size, the clip and the scene viewport once more.
TEST_F(InklinePipeline, RefusedStylesUnderAntiAliasingKeepTheSizes) {
  for (int refused : {19, -1}) {
    SCOPED_TRACE(refused);
    RenderRequest request = Request(15, 40, 30);
    request.antiAlias = 1;
    request.settings = {{"Style", refused}};
    ASSERT_EQ(ri.riInitRenderer(40, 30, 32), 1);
    std::string error;
    auto scene = testscenes::BuildScene(request, &error);
    ASSERT_TRUE(scene) << error;
    for (int render = 0; render < 2; ++render) {
      RenderResult result;
      ASSERT_TRUE(testscenes::RenderSceneWith(ri, request, *scene, &result));
      EXPECT_EQ(result.rendered, 0);
      EXPECT_EQ(ri.riGetParameter(0, "ImageSize"), 30 << 16 | 40);
      EXPECT_EQ(ri.riGetParameter(0, "ClipSize"), 30 << 16 | 40);
      const VQ_CAMERA& camera = scene->record().camera;
      EXPECT_EQ(camera.viewportWidth, 40);
      EXPECT_EQ(camera.viewportHeight, 30);
      std::vector<uint32_t> color(40 * 30, 1), depth(40 * 30, 1);
      ASSERT_EQ(ri.riGetBuffer(1, color.data()), 1);
      ASSERT_EQ(ri.riGetBuffer(2, depth.data()), 1);
      for (size_t i = 0; i < color.size(); ++i) {
        ASSERT_EQ(color[i], BackgroundOf(request) & 0xFFFFFF) << i;  // filtered clear colour, alpha 0
        ASSERT_EQ(depth[i], kNoDepth) << i;
      }
    }
  }
}

// Shadow and glow run at their points of each style's sequence: style 14 marks the glow
// always, the others when asked; the projected shadow needs a selected light.
TEST_F(InklinePipeline, ShadowAndGlowRunAtTheirPoints) {
  struct Case {
    int style, shadowMode, glowMode;
    uint8_t expected;  // mask bits some pixel carries
  };
  const Case cases[] = {{15, 0, 0, 0},
                        {14, 0, 0, PX_MASK_GLOW | PX_MASK_SOFT},
                        {15, 1, 0, PX_MASK_SHADOW},
                        {15, 0, 1, PX_MASK_GLOW | PX_MASK_SOFT},
                        {18, 2, 1, PX_MASK_SHADOW | PX_MASK_SOFT | PX_MASK_GLOW}};
  ASSERT_EQ(ri.riInitRenderer(64, 64, 32), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    RenderRequest request = Request(c.style);
    request.settings = {{"ShadowMode", c.shadowMode}, {"GlowMode", c.glowMode}, {"ShadowFlag", 3},
                        {"ShadowPlaneZ", Bits(-2.0f)}};
    DebugCapture debug;
    const RenderResult result = RenderAgain(request);
    EXPECT_EQ(result.rendered, 1);
    EXPECT_FALSE(debug.has("pass not available")) << debug.text();
    uint8_t seen = 0;
    for (uint8_t m : result.mask) seen |= m;
    for (uint8_t bit : {PX_MASK_SHADOW, PX_MASK_GLOW, PX_MASK_SOFT})
      EXPECT_EQ((seen & bit) != 0, (c.expected & bit) != 0) << "bit " << int{bit};
  }
}

// With glow on, style 18 keeps the depth of a solid pre-pass for the glow and puts it back
// after the wireframe: the depth is the solid object's, the colour the edges only.
TEST_F(InklinePipeline, WireframeGlowKeepsTheSolidDepth) {
  const RenderResult solid = Render(Request(15));
  RenderRequest wire = Request(18);
  const RenderResult plain = RenderAgain(wire);
  wire.settings = {{"GlowMode", 1}};
  const RenderResult glowing = RenderAgain(wire);
  EXPECT_EQ(glowing.depth.pixels, solid.depth.pixels);
  EXPECT_NE(plain.depth.pixels, solid.depth.pixels);
  EXPECT_EQ(glowing.color.pixels, plain.color.pixels);
}

// A viewport of width or height 0 is the whole render, for the kit and for the read-backs.
TEST_F(InklinePipeline, ZeroViewportIsTheWholeRender) {
  RenderRequest request = Request(15, 48, 40);
  const RenderResult whole = Render(request);
  std::string error;
  auto scene = testscenes::BuildScene(request, &error);
  ASSERT_TRUE(scene) << error;
  scene->Bind(request.options);
  scene->record().camera.viewportWidth = 0;
  ri.riLoadScene(&scene->record());
  ASSERT_EQ(ri.riRenderScene(&scene->record()), 1);
  std::vector<uint32_t> colour(48 * 40), background(48 * 40 + 1, 7);
  ASSERT_EQ(ri.riGetBuffer(1, colour.data()), 1);
  ASSERT_EQ(ri.riGetBuffer(0x10, background.data()), 1);
  for (size_t i = 0; i < colour.size(); ++i) ASSERT_EQ(colour[i] | 0xFF000000u, whole.color.pixels[i]) << i;
  EXPECT_EQ(background[48 * 40 - 1], BackgroundOf(request));
  EXPECT_EQ(background[48 * 40], 7u);
}

// Style 18 draws the edges only (fill 508); the next render of style 15 fills again (507).
TEST_F(InklinePipeline, WireframeDrawsEdgesOnlyAndTheFillComesBack) {
  const RenderRequest solid = Request(15);
  const RenderResult first = Render(solid);
  const RenderResult wire = RenderAgain(Request(18));
  const RenderResult again = RenderAgain(solid);
  const uint32_t background = BackgroundOf(solid);
  const int filled = Covered(first.color, background), edges = Covered(wire.color, background);
  EXPECT_GT(edges, 50);
  EXPECT_LT(edges, filled / 2);
  // Lines may reach a pixel beyond the filled triangles' edges, never further.
  auto filledNear = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = std::clamp(x + dx, 0, 63), ny = std::clamp(y + dy, 0, 63);
        if ((first.color.pixels[ny * 64 + nx] & 0xFFFFFF) != (background & 0xFFFFFF)) return true;
      }
    return false;
  };
  for (int i = 0; i < 64 * 64; ++i) {
    if ((wire.color.pixels[i] & 0xFFFFFF) != (background & 0xFFFFFF))
      ASSERT_TRUE(filledNear(i % 64, i / 64)) << "edge outside the cube at " << i;
  }
  const int centre = 32 * 64 + 32;  // inside the cube's front, away from every edge
  EXPECT_EQ(wire.color.pixels[centre] & 0xFFFFFF, background & 0xFFFFFF);
  EXPECT_EQ(again.color.pixels, first.color.pixels);
}

// "TextureBlend" 1 replaces: every object pixel is one of the checker's two texels; 2
// modulates the lit colour; 0 draws untextured faces, one colour each.
TEST_F(InklinePipeline, TextureBlendStates) {
  const uint32_t texels[] = {0xF0F0F0u, 0x283C96u};
  RenderRequest request = Request(15);
  ASSERT_EQ(ri.riInitRenderer(64, 64, 32), 1);
  const uint32_t background = BackgroundOf(request) & 0xFFFFFF;
  auto colours = [&](int blend) {
    request.settings = {{"TextureBlend", blend}};
    std::vector<uint32_t> found;
    for (uint32_t p : RenderAgain(request).color.pixels) {
      p &= 0xFFFFFF;
      if (p != background && std::find(found.begin(), found.end(), p) == found.end()) found.push_back(p);
    }
    return found;
  };
  const std::vector<uint32_t> replaced = colours(1);
  EXPECT_EQ(replaced.size(), 2u);
  for (uint32_t p : replaced) EXPECT_TRUE(p == texels[0] || p == texels[1]) << std::hex << p;
  const std::vector<uint32_t> modulated = colours(2);
  EXPECT_GE(modulated.size(), 6u);  // two texels on each of three differently lit faces
  for (uint32_t p : modulated) EXPECT_TRUE(p != texels[0] && p != texels[1]) << std::hex << p;
  EXPECT_EQ(colours(0).size(), 3u);  // three faces, flat lit, untextured
}

// Axis ends seen down the z axis: the Z end falls on the origin at the viewport centre and
// the longest of X and Y spans a quarter of the viewport width.
TEST_F(InklinePipeline, AxisCoordinates) {
  for (int antiAlias : {0, 1}) {
    SCOPED_TRACE(antiAlias);
    RenderRequest request = Request(15, 80, 60);
    request.antiAlias = antiAlias;
    const float eye[3] = {0.0f, 0.0f, -10.0f};
    std::copy(eye, eye + 3, request.options.eye);
    request.axisLength = 100;
    const RenderResult result = Render(request);
    const int* a = result.axes;
    EXPECT_NEAR(a[6], 40, 1);
    EXPECT_NEAR(a[7], 30, 1);
    EXPECT_NEAR(a[4], a[6], 1);
    EXPECT_NEAR(a[5], a[7], 1);
    const double x = std::hypot(a[0] - a[6], a[1] - a[7]), y = std::hypot(a[2] - a[6], a[3] - a[7]);
    EXPECT_NEAR(std::max(x, y), 80 / 4, 1.5);
    EXPECT_NEAR(x, y, 1.5);  // equal lengths at equal depth
  }
}

// All three ends on the origin: every word is the origin, without dividing by zero.
TEST_F(InklinePipeline, AxisCoordinatesOfZeroLengths) {
  RenderRequest request = Request(15, 80, 60);
  request.axisLength = 100;
  request.settings = {};
  ASSERT_EQ(ri.riInitRenderer(80, 60, 32), 1);
  std::string error;
  auto scene = testscenes::BuildScene(request, &error);
  ASSERT_TRUE(scene) << error;
  int axes[8] = {0, 9, 0, 9, 0, 9, 9, 9};
  const uint32_t handle = Ptr32Register(axes, sizeof axes);
  request.axisLength = 0;
  request.settings = {{"Show3DAxis", 1}, {"GetAxisCoord", static_cast<int>(handle)}};
  RenderResult result;
  ASSERT_TRUE(testscenes::RenderSceneWith(ri, request, *scene, &result));
  Ptr32Release(handle);
  const auto* words = static_cast<const int*>(Ptr32Get(static_cast<uint32_t>(ri.riGetParameter(0, "GetAxisCoord"))));
  ASSERT_NE(words, nullptr);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(words[i], words[6 + i % 2]) << i;
  EXPECT_NEAR(words[6], 40, 1);
  EXPECT_NEAR(words[7], 30, 1);
}

// A face of alpha 128 in front of the cube: the colour is the mean of the face drawn opaque
// and of what lies behind it, and the depth is the face's.
TEST_F(InklinePipeline, TranslucentFaceOverAnOpaqueOne) {
  RenderRequest request = Request(15);
  request.settings = {{"TextureBlend", 0}};
  ASSERT_EQ(ri.riInitRenderer(64, 64, 32), 1);
  const RenderResult behind = RenderAgain(request);
  request.translucentFace = true;
  std::string error;
  auto opaqueFace = testscenes::BuildScene(request, &error);
  ASSERT_TRUE(opaqueFace) << error;
  opaqueFace->primitive(1).flags &= ~0x1000;
  opaqueFace->primitive(1).material.ambient[3] = opaqueFace->primitive(1).material.diffuse[3] = 1.0f;
  RenderResult front;
  ASSERT_TRUE(testscenes::RenderSceneWith(ri, request, *opaqueFace, &front));
  const RenderResult blended = RenderAgain(request);
  auto onFace = [&](size_t i) { return front.depth.pixels[i] != behind.depth.pixels[i]; };
  int overlap = 0;
  for (size_t i = 0; i < front.color.pixels.size(); ++i) {
    if (!onFace(i)) {
      ASSERT_EQ(blended.color.pixels[i], behind.color.pixels[i]) << i;
      continue;
    }
    ASSERT_EQ(blended.depth.pixels[i], front.depth.pixels[i]) << i;
    // The kit leaves the rightmost pixel of a span undrawn while depth writes are off.
    if (i % 64 == 63 || !onFace(i + 1)) continue;
    ++overlap;
    for (int shift = 0; shift < 24; shift += 8) {
      const int mean = (static_cast<int>(front.color.pixels[i] >> shift & 0xFF) +
                        static_cast<int>(behind.color.pixels[i] >> shift & 0xFF)) / 2;
      ASSERT_NEAR(static_cast<int>(blended.color.pixels[i] >> shift & 0xFF), mean, 2) << i;
    }
    ASSERT_EQ(blended.depth.pixels[i], front.depth.pixels[i]) << i;
  }
  EXPECT_GT(overlap, 100);
}

// The blended pass's states are put back: an opaque scene renders the same before and after a
// translucent one, in the same kit.
TEST_F(InklinePipeline, OpaqueSceneUnchangedByATranslucentOne) {
  RenderRequest request = Request(15);
  const RenderResult before = Render(request);
  RenderRequest translucent = request;
  translucent.translucentFace = true;
  RenderAgain(translucent);
  const RenderResult after = RenderAgain(request);
  EXPECT_EQ(after.color.pixels, before.color.pixels);
  EXPECT_EQ(after.depth.pixels, before.depth.pixels);
}

// Every style renders the same bytes twice in one process, and the random ones in two
// processes (strokes and marks draw from a generator seeded at every stroke and pass). A
// process start costs seconds under the sanitizers, so every process runs at once, beside the
// renders in this one.
TEST_F(InklinePipeline, RendersAreRepeatable) {
  constexpr int kRandomStyles[] = {0, 1, 9, 16, 17};
  constexpr int kRuns = 2;
  auto prefixOf = [&](int style, int run) {
    return (host_.dir() / ("style" + std::to_string(style) + "-run" + std::to_string(run))).string();
  };
  std::vector<std::pair<std::string, std::future<int>>> processes;
  for (int style : kRandomStyles)
    for (int run = 0; run < kRuns; ++run) {
      std::string command = std::string(INKLINE_RENDER_PATH) + " --style " + std::to_string(style) +
                            " --size 96x96 " + prefixOf(style, run) + " > /dev/null";
      std::future<int> code = std::async(std::launch::async, [command] { return std::system(command.c_str()); });
      processes.emplace_back(std::move(command), std::move(code));
    }
  RenderResult firstOfStyle0;
  for (int style = 0; style < 19; ++style) {
    SCOPED_TRACE(style);
    RenderRequest request = Request(style, 96, 96);
    const RenderResult first = Render(request);
    const RenderResult second = RenderAgain(request);
    EXPECT_EQ(second.color.pixels, first.color.pixels);
    EXPECT_EQ(second.depth.pixels, first.depth.pixels);
    EXPECT_EQ(second.mask, first.mask);
    if (style == 0) firstOfStyle0 = first;
  }
  for (auto& [command, code] : processes) EXPECT_EQ(code.get(), 0) << command;
  for (int style : kRandomStyles) {
    SCOPED_TRACE(style);
    Picture runs[kRuns];
    for (int run = 0; run < kRuns; ++run) ASSERT_TRUE(testscenes::ReadPicture(prefixOf(style, run) + "-color.png", &runs[run]));
    EXPECT_EQ(runs[0].pixels, runs[1].pixels);
    // Parameters the style does not reset keep the last style's values, so only the first
    // style of this process starts from the same values as a fresh one.
    if (style == 0) EXPECT_EQ(runs[0].pixels, firstOfStyle0.color.pixels);
  }
}

}  // namespace
}  // namespace inkline_test
