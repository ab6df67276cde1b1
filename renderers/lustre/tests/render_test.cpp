#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "colour_matching.h"
#include "platform/ptr32.h"
#include "lustre_fixture.h"
#include "renderer_common/frame_ops.h"
#include "renderer_testsupport/golden_image.h"

namespace lustre_test {
namespace {

const float kOrigin[3] = {0, 0, 0};
constexpr int kSize = 64;

struct Vec {
  double x, y, z;
  Vec operator-(const Vec& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec operator+(const Vec& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec operator*(double s) const { return {x * s, y * s, z * s}; }
  double dot(const Vec& o) const { return x * o.x + y * o.y + z * o.z; }
  Vec unit() const {
    const double l = std::sqrt(dot(*this));
    return l > 0 ? *this * (1 / l) : *this;
  }
};

std::string GoldenPath(const std::string& name) { return std::string(LUMORA_TEST_DATA_DIR) + "/golden/" + name + ".png"; }

class RenderTest : public LustreTest {
 protected:
  void Render(PX_SCENE& scene) {
    ASSERT_EQ(ri_.riLoadScene(&scene), 1);
    ASSERT_EQ(ri_.riRenderScene(&scene), 1);
  }
  uint32_t Pixel(const std::vector<uint32_t>& frame, int x, int y) const { return frame[y * width_ + x]; }
};

// The sphere point seen through the centre of pixel (x, y), where the kit samples the normal
// and the depth, found by intersecting the exact sphere of radius r at the origin.
bool SpherePoint(int x, int y, double r, Vec* p) {
  const double sx = (x + 0.5 - kSize / 2) / double(kSize / 2), sy = (kSize / 2 - y - 0.5) / double(kSize / 2);
  const Vec eye = {0, 0, -10};
  const Vec d = Vec{sx * std::tan(0.3), sy * std::tan(0.3), 1}.unit();
  const double b = eye.dot(d), c = eye.dot(eye) - r * r, disc = b * b - c;
  if (disc < 0) return false;
  *p = eye + d * (-b - std::sqrt(disc));
  return true;
}

// Blinn-Phong of the shipped PHONG defaults (ks 0.5, kd 0.8, ka 0.3, gloss 1) in double.
uint32_t PhongReference(const Vec& p, const Vec& light, const double md[3], double power) {
  const Vec n = p.unit(), eye = {0, 0, -10};
  const Vec l = (light - p).unit(), v = (eye - p).unit();
  const Vec h = ((l + v) * 0.5).unit();
  const double diff = std::max(n.dot(l), 0.0), highlight = std::max(n.dot(h), 0.0);
  uint32_t out = 0xFF000000u;
  for (int c = 0; c < 3; ++c) {
    const double value = 0.8 * diff * md[c] + 0.3 * md[c] + 0.5 * std::pow(highlight, power);
    out |= static_cast<uint32_t>(255.0 * std::min(1.0, value)) << (16 - 8 * c);
  }
  return out;
}

void ExpectNear(uint32_t actual, uint32_t expected, int tolerance, const std::string& where) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    EXPECT_LE(std::abs(a - e), tolerance) << where << std::hex << " actual " << actual << " expected " << expected;
  }
}

TEST_F(RenderTest, PhongSphereEqualsTheDoubleReference) {
  const double md[3] = {0.8, 0.2, 0.2};
  struct Case {
    Vec light;
    std::vector<std::pair<int, int>> pixels;
  };
  const Case cases[] = {
      {{0, 0, -10}, {{32, 32}}},  // light at the eye: kd Md Lc + ka Ma A + ks Ms Lc
      {{0, 5, -10}, {{26, 30}, {38, 36}, {20, 32}, {44, 40}, {24, 44}, {32, 46}, {12, 32}}},
  };
  for (const Case& c : cases) {
    Start(kSize, kSize, 0);
    SceneBuilder b;
    b.AddSphere(2.0f, kOrigin, Material(0.8f, 0.2f, 0.2f, 10.0f), 64, 128);
    b.AddLight(static_cast<float>(c.light.x), static_cast<float>(c.light.y), static_cast<float>(c.light.z));
    PX_SCENE& scene = b.Build(kSize, kSize);
    Render(scene);
    const auto frame = Colour();
    for (auto [x, y] : c.pixels) {
      Vec p;
      ASSERT_TRUE(SpherePoint(x, y, 2.0, &p));
      ExpectNear(Pixel(frame, x, y), PhongReference(p, c.light, md, 10.0), 4,
                 "pixel " + std::to_string(x) + "," + std::to_string(y));
    }
    TearDown();
  }
}

TEST_F(RenderTest, CentrePixelWithTheLightAtTheEye) {
  Start(kSize, kSize, 0);
  SceneBuilder b;
  b.AddSphere(2.0f, kOrigin, Material(0.4f, 0.2f, 0.1f, 10.0f), 64, 128);
  b.AddLight(0, 0, -10, 0.5f, 0.5f, 0.5f);
  Render(b.Build(kSize, kSize));
  // kd Md Lc + ka Ma A + ks Ms Lc with N = l = v = H.
  const double expected[3] = {0.8 * 0.4 * 0.5 + 0.3 * 0.4 + 0.5 * 0.5, 0.8 * 0.2 * 0.5 + 0.3 * 0.2 + 0.25,
                              0.8 * 0.1 * 0.5 + 0.3 * 0.1 + 0.25};
  const uint32_t word = 0xFF000000u | static_cast<uint32_t>(255 * expected[0]) << 16 |
                        static_cast<uint32_t>(255 * expected[1]) << 8 | static_cast<uint32_t>(255 * expected[2]);
  ExpectNear(Pixel(Colour(), 32, 32), word, 4, "centre");
}

TEST_F(RenderTest, MetalWithoutLightsIsOneFlatColourOfTheSpectralReference) {
  ASSERT_TRUE(BuildColourMatchingTables());
  for (int style : {1, 2, 3}) {
    Start(kSize, kSize, style);
    ASSERT_EQ(Set("Brightness", Bits(1.0f)), 1);
    SceneBuilder b;
    b.AddSphere(2.0f, kOrigin, Material(1, 1, 1));
    Render(b.Build(kSize, kSize));
    double bands[kBandCount], rgb[4];
    for (int j = 0; j < kBandCount; ++j) bands[j] = MetalBand(style, j);
    SpectrumToRgb(bands, rgb);
    uint32_t expected = 0xFF000000u;
    for (int c = 0; c < 3; ++c)
      expected |= static_cast<uint32_t>(255.0f * std::clamp(static_cast<float>(rgb[c]), 0.0f, 1.0f)) << (16 - 8 * c);
    const auto frame = Colour();
    const auto depth = Read(PX_BUFFER_DEPTH, kSize, kSize);
    int covered = 0;
    for (size_t i = 0; i < frame.size(); ++i) {
      if (depth[i] == 0xFFFFFFFFu) continue;
      ++covered;
      ASSERT_EQ(frame[i], expected) << "style " << style << " pixel " << i;
    }
    EXPECT_GT(covered, 1000);
    TearDown();
  }
  FreeColourMatchingTables();
}

// The eight materials on one sphere, each with two lights.
TEST_F(RenderTest, EightMaterialsMatchTheirGoldens) {
  const char* names[8] = {"phong", "gold", "silver", "copper", "marble", "wood", "bump", "clay"};
  for (int style = 0; style < 8; ++style) {
    Start(kSize, kSize, style);
    SceneBuilder b;
    b.AddSphere(2.0f, kOrigin, Material(0.7f, 0.5f, 0.3f, 12.0f));
    b.AddLight(-6, 6, -10);
    b.AddLight(8, 2, -6, 0.6f, 0.6f, 0.7f);
    Render(b.Build(kSize, kSize));
    // The patterns come from a fixed seed: another process made the goldens, so they match exactly.
    const int tolerance = style == 4 || style == 5 ? 0 : 3;
    renderer_test::ExpectMatchesGolden(GoldenPath(std::string("material_") + names[style]), Colour(), kSize, kSize,
                                       tolerance);
    TearDown();
  }
}

TEST_F(RenderTest, AntiAliasedPhongMatchesItsGolden) {
  Start(48, 48, 0);
  ASSERT_EQ(Set("AntiAlias", 1), 1);
  SceneBuilder b;
  b.AddSphere(2.0f, kOrigin, Material(0.3f, 0.6f, 0.9f));
  b.AddLight(-6, 6, -10);
  Render(b.Build(48, 48));
  const auto samples = Read(PX_BUFFER_COLOR, 96, 96);
  std::vector<uint32_t> reduced(48 * 48, 0xFF000000u);
  DownsampleBox(reduced.data(), samples.data(), 96, 96, 2);
  renderer_test::ExpectMatchesGolden(GoldenPath("antialias_1"), reduced, 48, 48, 3);
}

TEST_F(RenderTest, CoveredPixelsKeepTheBackgroundColourOutside) {
  Start(kSize, kSize, 0);
  SceneBuilder b;
  b.AddSphere(1.0f, kOrigin, Material(1, 1, 1));
  Render(b.Build(kSize, kSize, 0.2f, 0.4f, 0.6f));
  const auto frame = Colour();
  EXPECT_EQ(frame[0] & 0x00FFFFFFu, 0x336699u);
  EXPECT_EQ(frame[kSize * kSize - 1] & 0x00FFFFFFu, 0x336699u);
}

TEST_F(RenderTest, RendersWithoutFramesAreRefused) {
  auto expectRefused = [&](PX_SCENE& scene, const char* why) {
    DebugCapture debug;
    EXPECT_EQ(ri_.riRenderScene(&scene), 0) << why;
    EXPECT_FALSE(debug.text().empty()) << why;
  };
  SceneBuilder b;
  b.AddSphere(1.0f, kOrigin, Material(1, 1, 1));
  PX_SCENE& scene = b.Build(kSize, kSize);

  PluginHost host(ShippedParameterFile().c_str());
  ASSERT_NE(host.module(), nullptr);
  ri_ = host.Bind();
  ASSERT_EQ(ri_.riInitRenderer(0, kSize, 32), 1);
  expectRefused(scene, "no ImageSize");
  ASSERT_EQ(ri_.riSetParameter(0, "ImageSize", PackSize(kSize, kSize)), 1);
  EXPECT_EQ(ri_.riRenderScene(&scene), 1);
  ASSERT_EQ(ri_.riInitRenderer(0, 2 * kSize, 32), 1);
  expectRefused(scene, "width changed by riInitRenderer");
  ASSERT_EQ(ri_.riSetParameter(0, "ImageSize", PackSize(kSize, kSize)), 1);
  ri_.riSetParameter(0, "Style", 9);
  expectRefused(scene, "style 9");
  ri_.riSetParameter(0, "Style", 0);
  scene.primitiveCount = kPxMaxPrimitives + 1;
  expectRefused(scene, "too many primitives");
  EXPECT_EQ(ri_.riLoadScene(&scene), 0);
  scene.primitiveCount = 1;
  scene.camera.viewportWidth = 1;
  expectRefused(scene, "a viewport one pixel wide");
  scene.camera.viewportWidth = kSize;
  EXPECT_EQ(ri_.riRenderScene(&scene), 1);
  ri_.riCloseRenderer();
}

TEST_F(RenderTest, TranslucentTexturedQuadBlendsByItsTextureAlpha) {
  Start(32, 32, 0);
  SceneBuilder b;
  // A half-transparent white 32-bit texture on a quad in front of a white background.
  std::vector<uint8_t> texels(8 * 8 * 4);
  for (size_t i = 0; i < texels.size(); i += 4) {
    texels[i] = texels[i + 1] = texels[i + 2] = 255;
    texels[i + 3] = 128;
  }
  PX_IMAGE image = {8, 8, 32, 3, nullptr, texels.data()};
  const int quad = b.AddQuad(0, 0, 0, 3.0f, Material(0, 0, 0), 0x1000);
  b.SetImage(quad, &image);
  Render(b.Build(32, 32, 1.0f, 1.0f, 1.0f));
  const auto frame = Colour();
  // Black material without light: diffuse 0, so the pixel is white x (1 - a).
  const int channel = static_cast<int>(Pixel(frame, 16, 16) & 0xFF);
  EXPECT_NEAR(channel, 127, 2);
  EXPECT_NE(Read(PX_BUFFER_DEPTH, 32, 32)[16 * 32 + 16], 0xFFFFFFFFu);
}

}  // namespace
}  // namespace lustre_test

namespace lustre_test {
namespace {

TEST_F(RenderTest, AxisCoordinatesAreScaledToAQuarterOfTheWidth) {
  for (int antiAlias : {0, 1}) {
    Start(kSize, kSize, 0);
    Set("AntiAlias", antiAlias);
    int axes[8] = {2, 0, 2, 0, 2, 0, 0, 0};
    const uint32_t handle = Ptr32Register(axes, sizeof axes);
    ASSERT_EQ(Set("GetAxisCoord", static_cast<int>(handle)), 1);
    ASSERT_EQ(Set("Show3DAxis", 1), 1);
    SceneBuilder b;
    b.AddSphere(1.0f, kOrigin, Material(1, 1, 1));
    Render(b.Build(kSize, kSize));
    const auto* out = static_cast<const int*>(Ptr32Get(static_cast<uint32_t>(Get("GetAxisCoord"))));
    ASSERT_NE(out, nullptr);
    // Output pixels whatever the super-sampling: the origin at the centre, the longest axis a
    // quarter of the width long, y upwards on the screen.
    EXPECT_NEAR(out[6], 32, 1) << antiAlias;
    EXPECT_NEAR(out[7], 32, 1) << antiAlias;
    EXPECT_NEAR(out[3], 32 - 16, 1) << antiAlias;
    EXPECT_NEAR(out[2], 32, 1) << antiAlias;
    EXPECT_NEAR(std::abs(out[0] - 32), 16, 1) << antiAlias;
    Ptr32Release(handle);
    TearDown();
  }
}

}  // namespace
}  // namespace lustre_test
