/*
 * Renders a single sphere over a generated picture of four coloured quadrants and checks the
 * background buffer or the finished colours. The tests write the picture, set clip size and
 * placement, render through the plug-in's own entry points and read pixels back. A pixel's colour
 * tells which quadrant of the picture landed there, so placement and scaling can be checked from a
 * few samples.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "lustre_fixture.h"
#include "renderer_testsupport/golden_image.h"

namespace lustre_test {
namespace {

std::string GoldenPath(const std::string& name) { return std::string(LUMORA_TEST_DATA_DIR) + "/golden/" + name + ".png"; }

constexpr uint32_t kTopLeft = 0xFFFF0000u, kTopRight = 0xFF00FF00u, kBottomLeft = 0xFF0000FFu, kBottomRight = 0xFFFFFF00u;

class BackgroundTest : public LustreTest {
 protected:
  // A w x h picture of four quadrant colours, written into the current folder.
  std::string WritePicture(const char* name, int w, int h) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        pixels[static_cast<size_t>(y) * w + x] = y < h / 2 ? (x < w / 2 ? kTopLeft : kTopRight) : (x < w / 2 ? kBottomLeft : kBottomRight);
    imaging::Image* image = imaging::CreateImage(w, h, "BGRA", pixels.data());
    const std::string path = host_->dir().str() + "/" + name;
    EXPECT_TRUE(imaging::WriteImage(image, path.c_str()));
    imaging::DestroyImages(image);
    return name;
  }
  // The builder is a member because the returned scene depends on it; the next call replaces it
  // and ends the earlier scene.
  PX_SCENE& Scene(const std::string& file, int w, int h) {
    builder_ = std::make_unique<SceneBuilder>();
    builder_->AddSphere(0.8f, std::array<float, 3>{0, 0, 0}.data(), Material(0.9f, 0.9f, 0.9f));
    builder_->AddLight(0, 4, -10);
    PX_SCENE& scene = builder_->Build(w, h, 0.1f, 0.2f, 0.3f);
    std::snprintf(scene.backgroundFile, sizeof scene.backgroundFile, "%s", file.c_str());
    return scene;
  }
  // A failed ASSERT leaves only this helper, and the calling test goes on.
  void Render(PX_SCENE& scene) {
    ASSERT_EQ(ri_.riLoadScene(&scene), 1);
    ASSERT_EQ(ri_.riRenderScene(&scene), 1);
  }
  std::vector<uint32_t> Background(int w, int h) {
    std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0);
    EXPECT_EQ(ri_.riGetBuffer(PX_BUFFER_BACKGROUND, out.data()), 1);
    return out;
  }
  std::unique_ptr<SceneBuilder> builder_;
};

TEST_F(BackgroundTest, TilingThreeRowsOfTwoCells) {
  Start(100, 50, 0);
  Set("ClipSize", PackSize(100, 50));
  Set("BkImagePlace", 2);
  // Rows in the upper 16 bits, columns in the lower: 3 rows and 2 columns.
  Set("BkTileMXN", 3 << 16 | 2);
  const std::string file = WritePicture("tile.png", 40, 40);
  Render(Scene(file, 100, 50));
  const auto bg = Background(100, 50);
  // Cells of 50 x 17: each shows the whole picture scaled down.
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 2; ++column) {
      // 50 rows over 3 cells round up to 17, so the cells start at 0, 17 and 34.
      const int x = column * 50, y = row * 17;
      EXPECT_EQ(bg[static_cast<size_t>(y) * 100 + x], kTopLeft) << column << "," << row;
      EXPECT_EQ(bg[static_cast<size_t>(y) * 100 + x + 49], kTopRight) << column << "," << row;
      // The last cell would end at row 50, one past the image, so its bottom edge is not sampled.
      if (y + 16 < 50) EXPECT_EQ(bg[static_cast<size_t>(y + 16) * 100 + x + 49], kBottomRight) << column << "," << row;
    }
  }
}

TEST_F(BackgroundTest, CentreAndTileMatchTheirGoldens) {
  struct Case {
    const char* name;
    int place;
    int tiling;
  } cases[] = {{"background_lustre_centre", 4, 0}, {"background_lustre_tile", 2, 2 << 16 | 3}};
  for (const Case& c : cases) {
    Start(64, 48, 0);
    // Smaller than the 64 x 48 image, so clip and image size cannot be confused unnoticed.
    Set("ClipSize", PackSize(56, 40));
    Set("BkImagePlace", c.place);
    Set("BkTileMXN", c.tiling);
    Render(Scene(WritePicture("picture.png", 24, 16), 64, 48));
    renderer_test::ExpectMatchesGolden(GoldenPath(c.name), Colour(), 64, 48, 3);
    // Ends this case's renderer so that the next Start begins afresh. The framework calls TearDown
    // once more after the test, so it has to bear a repeated call.
    TearDown();
  }
}

TEST_F(BackgroundTest, SameNameInAnotherCaseReusesTheComposition) {
  Start(32, 32, 0);
  Set("ClipSize", PackSize(32, 32));
  const std::string file = WritePicture("Pic.png", 16, 16);
  Render(Scene(file, 32, 32));
  const auto first = Background(32, 32);
  EXPECT_EQ(first[0], kTopLeft);
  // With the file gone, an equal second result can only come from the composition already in
  // memory.
  ASSERT_EQ(std::remove((host_->dir().str() + "/Pic.png").c_str()), 0);
  Render(Scene("PIC.PNG", 32, 32));
  EXPECT_EQ(Background(32, 32), first);
  // A new placement needs the file again: without it the flat colour (0x00RRGGBB) returns.
  Set("BkImagePlace", 4);
  Render(Scene("PIC.PNG", 32, 32));
  // 0.1, 0.2 and 0.3 times 255, cut to whole numbers, are 25, 51 and 76, or 0x19, 0x33 and 0x4C.
  EXPECT_EQ(Background(32, 32)[0], 0x0019334Cu);
}

TEST_F(BackgroundTest, OffsetWindowCopiesOnlyTheOverlapAndTheRestIsBlack) {
  Start(64, 32, 0);
  Set("ClipSize", PackSize(64, 32));
  PX_SCENE& scene = Scene(WritePicture("wide.png", 64, 32), 64, 32);
  // 40 of the picture's 64 columns are skipped, so 24 remain: window columns 0..23 show the
  // picture and column 30 lies beyond it.
  scene.backgroundOffsetX = 40.0f;
  scene.backgroundOffsetY = -5.0f;  // counts as 0
  Render(scene);
  const auto colour = Colour();
  EXPECT_EQ(colour[0] | 0xFF000000u, kTopRight);          // window x 0 is picture x 40
  EXPECT_EQ(colour[30] & 0x00FFFFFFu, 0u);                // beyond the picture: black
  // Window column 10 is picture column 50, in the right half, and row 31 is in the lower half.
  EXPECT_EQ(colour[31 * 64 + 10] | 0xFF000000u, kBottomRight);
}

// Closes the renderer from a destructor of the program's own made before the plug-in loads,
// as the engine's state does when the process ends without closing the engine first.
struct CloseAtExit {
  // Null until the test sets it, so a run that ends earlier closes nothing.
  void (*close)() = nullptr;
  ~CloseAtExit() {
    if (close) close();
  }
};

TEST_F(BackgroundTest, AProcessEndingWhileABackgroundIsShownClosesTheRendererOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: the plug-in loads after the closer
  // The block runs in a child process. The static closer is constructed before Start, and
  // std::exit destroys statics in reverse order, so it closes the renderer after statics
  // constructed later are gone. Exit code 0 shows that the process survived this.
  EXPECT_EXIT(
      {
        static CloseAtExit closer;
        Start(32, 32, 0);
        Set("ClipSize", PackSize(32, 32));
        Render(Scene(WritePicture("shown.png", 16, 16), 32, 32));
        closer.close = ri_.riCloseRenderer;
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lustre_test
