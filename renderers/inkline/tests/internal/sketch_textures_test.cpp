/*
 * Checks how the toon style's four sketch textures are loaded from picture files, tied to the band
 * lists and released again. SetUp writes one hatch per band into a temporary directory, Name
 * passes a path to the style as a parameter, and Render draws a cube so that the named files are
 * loaded. The results are then read from the global SketchTextures and ToonBandLists. The last
 * test calls the conversion directly, to follow where the alpha comes from.
 */
#include <cstring>
#include <string>
#include <vector>

#include "internal_fixture.h"
#include "parameters.h"
#include "platform/ptr32.h"
#include "scene_render.h"
#include "scene_textures.h"
#include "sketch_textures.h"
#include "test_scenes/pictures.h"
#include "test_scenes/test_scene.h"
#include "testsupport/temp_dir.h"
#include "vq/vq.h"

namespace inkline_internal {
namespace {

constexpr int kToonStyle = 17;

// Diagonal hatches of 8 x 8 pixels, band b in its own ink.
uint32_t Ink(int band) { return 0xFF000000u | (40 * band + 20) << 16 | (200 - 30 * band) << 8 | 100; }
// Pixel (0, 0) is inked in every band, so that one texel is enough to tell which picture was
// loaded. Band 0 has 0xFF14C864 there and band 3 has 0xFF8C6E64.
uint32_t Hatch(int band, int x, int y) { return (x + y) % 4 == 0 ? Ink(band) : 0xFFFFFFFFu; }

class InklineSketch : public InklineInternal {
 protected:
  void SetUp() override {
    InklineInternal::SetUp();
    for (int band = 0; band < 4; ++band) {
      testscenes::Picture p{8, 8, {}};
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) p.pixels.push_back(Hatch(band, x, y));
      ASSERT_TRUE(testscenes::WritePicture(Path(band), p));
    }
    // Reset clears away names set earlier for this style, so each test starts from the style's
    // defaults.
    ASSERT_EQ(SetParameter(kToonStyle, "Reset", 0), 1);
  }
  std::string Path(int band) { return (dir_ / ("hatch" + std::to_string(band) + ".png")).string(); }
  void Name(int band, const std::string& name) {
    std::vector<char> text(name.begin(), name.end());
    text.push_back('\0');
    // SetParameter takes an int, so the text travels as a registered 32-bit handle. Handle and
    // text are gone when Name returns, yet the file is loaded later, in Render.
    const uint32_t handle = Ptr32Register(text.data(), text.size());
    SetParameter(kToonStyle, ("Texture" + std::to_string(band)).c_str(), static_cast<int>(handle));
    Ptr32Release(handle);
  }
  void NameAll() {
    for (int band = 0; band < 4; ++band) Name(band, Path(band));
  }
  // riRenderScene's loading of the sketch textures (the style's passes are not all built).
  void Render() {
    auto scene = testscenes::MakeCubeScene();
    RenderScene(&scene->record());
  }
  static uint32_t Texel(const VQ_TEXTURE* t, int x, int y) {
    // The texels are bytes, and memcpy reads four of them without asking for alignment. This fits
    // 32-bit textures only, and x and y must lie inside the texture.
    uint32_t texel;
    std::memcpy(&texel, t->texels + (static_cast<size_t>(y) * t->width + x) * 4, 4);
    return texel;
  }

  testsupport::TempDir dir_;
};

TEST_F(InklineSketch, BandBIsTexturedWithTextureB) {
  NameAll();
  Render();
  for (int band = 0; band < 4; ++band) {
    SCOPED_TRACE(band);
    ASSERT_NE(ToonBandLists[band], nullptr);
    ASSERT_NE(SketchTextures[band], nullptr);
    EXPECT_EQ(ToonBandLists[band]->texture, SketchTextures[band]);
    EXPECT_EQ(ToonBandLists[band]->firstWord, band);
    EXPECT_EQ(ToonBandLists[band]->type, VQ_TRIANGLELIST);
    EXPECT_EQ(ToonBandLists[band]->flags & 0x3000, 0);  // no translucent primitive in the scene
    EXPECT_EQ(ToonBandCapacity[band], kToonBandInitialCapacity);
    EXPECT_EQ(SketchTextures[band]->format, VQ_TEXFMT_ARGB32);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(Texel(SketchTextures[band], x, y), Hatch(band, x, y)) << x << "," << y;
  }
}

TEST_F(InklineSketch, ReleasedOnANameChangeButNotOnCase) {
  NameAll();
  Render();
  VQ_PRIMITIVE* first = ToonBandLists[0];
  ASSERT_NE(first, nullptr);
  // No Render follows the upper-case name: where file names are case-sensitive, that file would
  // not be found. The unchanged pointer is the whole check.
  std::string upper = Path(2);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Name(2, upper);
  EXPECT_EQ(ToonBandLists[0], first);
  // Changing band 2 releases band 0 as well, and at once, before the next render.
  Name(2, Path(3));
  EXPECT_EQ(ToonBandLists[0], nullptr);
  EXPECT_EQ(SketchTextures[0], nullptr);
  Render();
  ASSERT_NE(SketchTextures[2], nullptr);
  // Band 2 now shows the hatch of band 3, so the file was read again and not kept from before.
  EXPECT_EQ(Texel(SketchTextures[2], 0, 0), Hatch(3, 0, 0));
}

TEST_F(InklineSketch, AMissingFileLeavesItsBandUntextured) {
  NameAll();
  // The band list is still made, without a texture, and the other bands are not affected.
  Name(1, (dir_ / "missing.png").string());
  Render();
  ASSERT_NE(ToonBandLists[1], nullptr);
  EXPECT_EQ(SketchTextures[1], nullptr);
  EXPECT_EQ(ToonBandLists[1]->texture, nullptr);
  EXPECT_NE(ToonBandLists[0]->texture, nullptr);
}

// Alpha from a 32-bit scene image inside its size; opaque elsewhere and without one.
TEST_F(InklineSketch, AlphaOnlyFromA32BitSourceWithinItsSize) {
  // The 64 bytes are what the 32-bit image needs; the 24-bit one uses the first 48 of them.
  std::vector<uint8_t> alphaPixels(4 * 4 * 4, 0x40);
  PX_IMAGE withAlpha{4, 4, 32, 3, nullptr, alphaPixels.data()};
  PX_IMAGE rgb{4, 4, 24, 2, nullptr, alphaPixels.data()};
  PX_IMAGE* images[] = {&withAlpha, &rgb};
  struct Case {
    int k;
    int imageCount;
    uint8_t inside, outside;
  };
  // Indices -1 and 5 lie outside the two images, and with a count of 0 even index 0 does.
  const Case cases[] = {{0, 2, 0x40, 0xFF}, {1, 2, 0xFF, 0xFF}, {-1, 2, 0xFF, 0xFF}, {5, 2, 0xFF, 0xFF}, {0, 0, 0xFF, 0xFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    VQ_TEXTURE* t = ConvertSketchTexture(Path(0).c_str(), images, c.imageCount, c.k);
    ASSERT_NE(t, nullptr);
    // The hatch is 8 x 8 and the source 4 x 4: (3, 3) is the last texel inside, and (4, 3) and (3,
    // 4) are the first ones outside in each direction.
    EXPECT_EQ(Texel(t, 3, 3) >> 24, c.inside);
    EXPECT_EQ(Texel(t, 4, 3) >> 24, c.outside);
    EXPECT_EQ(Texel(t, 3, 4) >> 24, c.outside);
    // The converted texture belongs to the caller and is in no table, so each case deletes its
    // own.
    vqDeleteTexture(t);
  }
  EXPECT_EQ(ConvertSketchTexture((dir_ / "missing.png").string().c_str(), images, 2, 0), nullptr);
}

}  // namespace
}  // namespace inkline_internal
