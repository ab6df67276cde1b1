/*
 * Renders a lit sphere with small generated image files as maps and compares whole frames. A test
 * starts one style, takes a plain frame, then writes a map into the plugin's current folder,
 * passes its name as a 32-bit handle and renders again. Frames that a map must not affect are
 * compared exactly with the plain one; mapped frames must differ from it and match a stored golden
 * image.
 */
#include <gtest/gtest.h>

#include <array>

#include "lustre_fixture.h"
#include "platform/ptr32.h"
#include "renderer_testsupport/golden_image.h"

namespace lustre_test {
namespace {

constexpr int kSize = 64;

std::string GoldenPath(const std::string& name) { return std::string(LUMORA_TEST_DATA_DIR) + "/golden/" + name + ".png"; }

class MapTest : public LustreTest {
 protected:
  // A map file in the current folder: `texel(x, y)` gives 0xAARRGGBB.
  template <typename Texel>
  std::string WriteMap(const char* name, int w, int h, Texel texel) {
    // Start must have run, since the file goes into the host's folder. That folder is current, so
    // the bare name returned is enough for the plugin to find it.
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = texel(x, y);
    imaging::Image* image = imaging::CreateImage(w, h, "BGRA", pixels.data());
    EXPECT_TRUE(imaging::WriteImage(image, (host_->dir().str() + "/" + name).c_str()));
    imaging::DestroyImages(image);
    return name;
  }
  int SetName(int style, const char* slot, const std::string& name) {
    // The string is heap-allocated so that its characters keep their address when names_ grows,
    // even for short names stored inside the string object. The registered size includes the
    // terminator.
    names_.push_back(std::make_unique<std::string>(name));
    const uint32_t handle = Ptr32Register(names_.back()->data(), names_.back()->size() + 1);
    handles_.push_back(handle);
    return ri_.riSetParameter(style, slot, static_cast<int>(handle));
  }
  std::vector<uint32_t> RenderSphere() {
    SceneBuilder b;
    b.AddSphere(2.0f, std::array<float, 3>{0, 0, 0}.data(), Material(0.7f, 0.6f, 0.5f, 12.0f));
    b.AddLight(-6, 6, -10);
    PX_SCENE& scene = b.Build(kSize, kSize);
    EXPECT_EQ(ri_.riLoadScene(&scene), 1);
    EXPECT_EQ(ri_.riRenderScene(&scene), 1);
    return Colour();
  }
  // Handles are released after the renderer has closed, so names stay readable for its whole life.
  void TearDown() override {
    LustreTest::TearDown();
    for (uint32_t h : handles_) Ptr32Release(h);
  }
  std::vector<std::unique_ptr<std::string>> names_;
  std::vector<uint32_t> handles_;
};

TEST_F(MapTest, BumpMapTiltsTheNormalAndAFlatMapDoesNot) {
  Start(kSize, kSize, 6);
  ASSERT_EQ(SetName(6, "BumpImage", "missing.bmp"), 1);  // unreadable: drawn without relief
  const auto plain = RenderSphere();
  // A map of one even grey has no slopes, so the frame must equal the plain one exactly.
  const std::string flat = WriteMap("flat.bmp", 32, 32, [](int, int) { return 0xFF808080u; });
  ASSERT_EQ(SetName(6, "BumpImage", flat), 1);
  EXPECT_EQ(RenderSphere(), plain);
  const std::string ridges = WriteMap("ridges.bmp", 32, 32, [](int x, int y) {
    // A checkerboard of 4-texel squares: (4, 0) gives 200, while (4, 4) gives 2 % 2 = 0.
    const uint32_t v = static_cast<uint32_t>(((x / 4 + y / 4) % 2) * 200);
    return 0xFF000000u | v << 16 | v << 8 | v;
  });
  ASSERT_EQ(SetName(6, "BumpImage", ridges), 1);
  const auto bumped = RenderSphere();
  EXPECT_NE(bumped, plain);
  renderer_test::ExpectMatchesGolden(GoldenPath("material_bump_map"), bumped, kSize, kSize, 3);
  // An empty name turns the relief off and keeps the image.
  EXPECT_EQ(SetName(6, "BumpImage", ""), 0);
  EXPECT_EQ(RenderSphere(), plain);
}

TEST_F(MapTest, ReflectionMapJoinsOnlyWhenSwitchedOnAndNamed) {
  Start(kSize, kSize, 2);
  const auto plain = RenderSphere();
  const std::string chrome = WriteMap("chrome.png", 32, 32, [](int x, int) {
    // A horizontal ramp from 0 to 31 * 8 = 248, which still fits one byte.
    const uint32_t v = static_cast<uint32_t>(x * 8);
    return 0xFF000000u | v << 16 | v << 8 | v;
  });
  ASSERT_EQ(SetName(2, "ReflectionMap", chrome), 1);  // switch off: ignored
  EXPECT_EQ(RenderSphere(), plain);
  ASSERT_EQ(Set("Reflection", 1), 1);
  // The name has to be sent again, because the one set while the switch was off was dropped.
  ASSERT_EQ(SetName(2, "ReflectionMap", chrome), 1);
  const auto reflected = RenderSphere();
  EXPECT_NE(reflected, plain);
  renderer_test::ExpectMatchesGolden(GoldenPath("material_silver_reflection"), reflected, kSize, kSize, 3);
  // The text "NULL" removes the map although Reflection is still on.
  ASSERT_EQ(SetName(2, "ReflectionMap", "NULL"), 1);
  EXPECT_EQ(RenderSphere(), plain);
}

}  // namespace
}  // namespace lustre_test
