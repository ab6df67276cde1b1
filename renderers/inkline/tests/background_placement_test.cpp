// Background placement against pictures made with MagickCore's own resize, scale and
// composite, and the placement's edge cases.
#include <magick/MagickCore.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "scene_fixture.h"

namespace inkline_test {
namespace {

constexpr uint32_t kRaw = 0x80000000u;
constexpr int kStretch = 0, kTile = 2, kCentre = 4;

// A picture file of w x h made from a colour function.
template <typename F>
void WriteFile(const std::string& path, int w, int h, F colour) {
  Picture p{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.pixels.push_back(0xFF000000u | colour(x, y));
  ASSERT_TRUE(testscenes::WritePicture(path, p)) << path;
}

struct Placement {
  int place;
  int columns, rows;  // tiling
  int vw, vh;         // viewport
  int cw, ch;         // clip
  float colour[3];
};

// The composition at output size, made step by step with MagickCore.
std::vector<uint32_t> Reference(const std::string& path, const Placement& p) {
  ExceptionInfo* ex = AcquireExceptionInfo();
  ImageInfo* info = AcquireImageInfo();
  std::snprintf(info->filename, sizeof info->filename, "%s", path.c_str());
  Image* image = ReadImage(info, ex);
  DestroyImageInfo(info);
  EXPECT_NE(image, nullptr);
  const uint32_t fill = (p.place & kCentre) ? PackOpaqueColor(p.colour[0], p.colour[1], p.colour[2]) : 0;
  std::vector<uint32_t> viewCanvas(static_cast<size_t>(p.vw) * p.vh, fill), clipCanvas(static_cast<size_t>(p.cw) * p.ch, fill);
  auto constitute = [&](int w, int h, std::vector<uint32_t>& pixels) {
    return ConstituteImage(w, h, "BGRA", CharPixel, pixels.data(), ex);
  };
  Image* picture = nullptr;
  if (p.place & kCentre) {
    picture = constitute(p.cw, p.ch, clipCanvas);
    CompositeImage(picture, CopyCompositeOp, image, (p.cw - static_cast<int>(image->columns)) / 2,
                   (p.ch - static_cast<int>(image->rows)) / 2);
  } else if (p.place & kTile) {
    const int tw = p.cw / p.columns + (p.cw % p.columns ? 1 : 0), th = p.ch / p.rows + (p.ch % p.rows ? 1 : 0);
    Image* tile = ScaleImage(image, tw, th, ex);
    SetImageAlphaChannel(tile, OpaqueAlphaChannel);  // scaling leaves the unused opacity undefined
    picture = constitute(p.cw, p.ch, clipCanvas);
    for (int j = 0; j < p.rows; ++j)
      for (int i = 0; i < p.columns; ++i) CompositeImage(picture, CopyCompositeOp, tile, i * tw, j * th);
    DestroyImage(tile);
  } else {
    picture = ResizeImage(image, p.cw, p.ch, image->filter, image->blur, ex);
  }
  Image* composed = constitute(p.vw, p.vh, viewCanvas);
  CompositeImage(composed, CopyCompositeOp, picture, (p.vw - p.cw) / 2, (p.vh - p.ch) / 2);
  std::vector<uint32_t> out(static_cast<size_t>(p.vw) * p.vh);
  ExportImagePixels(composed, 0, 0, p.vw, p.vh, "BGRA", CharPixel, out.data(), ex);
  DestroyImage(composed);
  DestroyImage(picture);
  DestroyImageList(image);
  DestroyExceptionInfo(ex);
  return out;
}

class InklinePlacement : public InklineScene {
 protected:
  void SetUp() override {
    InklineScene::SetUp();
    WriteFile(File("bands.png"), 12, 10, [](int x, int y) { return (40 + 18 * x) << 16 | (200 - 12 * y) << 8 | (90 + 9 * (x + y)); });
  }
  std::string File(const std::string& name) { return (host_.dir() / name).string(); }

  // An empty scene (background only) of the placement's viewport.
  void Start(const Placement& p, int antiAlias = 0) {
    ASSERT_EQ(ri.riInitRenderer(p.vw, p.vh, 32), 1);
    ri.riSetParameter(15, "Reset", 0);
    ri.riSetParameter(15, "AntiAlias", antiAlias);
    scene_ = {};
    scene_.camera.viewportWidth = p.vw;
    scene_.camera.viewportHeight = p.vh;
  }
  int RenderWith(const std::string& file, const Placement& p) {
    std::snprintf(scene_.backgroundFile, sizeof scene_.backgroundFile, "%s", file.c_str());
    std::memcpy(scene_.backgroundColor, p.colour, sizeof p.colour);
    ri.riSetParameter(15, "ClipSize", PackSize(p.cw, p.ch));
    ri.riSetParameter(15, "BkImagePlace", p.place);
    ri.riSetParameter(15, "BkTileMXN", p.rows << 16 | p.columns);
    return ri.riRenderScene(&scene_);
  }
  std::vector<uint32_t> Read(uint32_t flags, int w, int h) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0);
    EXPECT_EQ(ri.riGetBuffer(static_cast<int>(flags), pixels.data()), 1);
    return pixels;
  }
  static void ExpectNear(const std::vector<uint32_t>& actual, const std::vector<uint32_t>& expected, int tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
      for (int shift = 0; shift < 32; shift += 8)
        ASSERT_NEAR(static_cast<int>(actual[i] >> shift & 0xFF), static_cast<int>(expected[i] >> shift & 0xFF), tolerance)
            << "pixel " << i << " byte " << shift / 8;
  }

  PX_SCENE scene_{};
};

// Each placement equals MagickCore's picture, in the read-back and, where no object lies,
// in the style 15 frame.
TEST_F(InklinePlacement, PlacementsMatchMagickCore) {
  const Placement cases[] = {
      {kStretch, 1, 1, 48, 40, 40, 32, {0.2f, 0.3f, 0.4f}},
      {kTile, 4, 3, 48, 40, 40, 32, {0.2f, 0.3f, 0.4f}},
      {kCentre, 1, 1, 48, 40, 40, 32, {0.2f, 0.3f, 0.4f}},
      {kCentre, 1, 1, 8, 6, 8, 6, {0.9f, 0.1f, 0.4f}},  // a picture larger than its clip is cut
  };
  for (const Placement& p : cases) {
    SCOPED_TRACE(p.place);
    Start(p);
    ASSERT_EQ(RenderWith(File("bands.png"), p), 1);
    const std::vector<uint32_t> expected = Reference(File("bands.png"), p);
    ExpectNear(Read(0x10, p.vw, p.vh), expected, 1);
    ExpectNear(Read(0x1, p.vw, p.vh), expected, 1);  // no object: the window everywhere
  }
}

// Fixed positions of 100 x 50 and 1024 x 768 pictures and of tiles.
TEST_F(InklinePlacement, EdgeCases) {
  const uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;
  WriteFile(File("wide.png"), 100, 50, [&](int x, int) { return x < 50 ? kRed : kBlue; });
  WriteFile(File("large.png"), 1024, 768, [&](int x, int) { return x < 512 ? kRed : kBlue; });
  WriteFile(File("halves.png"), 4, 4, [&](int x, int) { return x < 2 ? kRed : kBlue; });
  const float grey[3] = {0.5f, 0.5f, 0.5f};
  const uint32_t greyPixel = PackOpaqueColor(0.5f, 0.5f, 0.5f);
  auto at = [](const std::vector<uint32_t>& v, int w, int x, int y) { return v[static_cast<size_t>(y) * w + x]; };

  // Stretch into a 200 x 200 clip centred in 300 x 300: transparent black around it.
  Placement stretch = {kStretch, 1, 1, 300, 300, 200, 200, {grey[0], grey[1], grey[2]}};
  Start(stretch);
  RenderWith(File("wide.png"), stretch);
  std::vector<uint32_t> v = Read(0x10, 300, 300);
  EXPECT_EQ(at(v, 300, 49, 49), 0u);
  EXPECT_EQ(at(v, 300, 50, 50) & 0xFFFFFF, kRed);
  EXPECT_EQ(at(v, 300, 249, 249) & 0xFFFFFF, kBlue);
  EXPECT_EQ(at(v, 300, 250, 250), 0u);

  // Centre: the picture at (50, 75) of the clip, the colour everywhere else. Placement 6
  // is placement 4.
  for (int place : {4, 6}) {
    Placement centre = {place, 1, 1, 300, 300, 200, 200, {grey[0], grey[1], grey[2]}};
    Start(centre);
    RenderWith(File("wide.png"), centre);
    v = Read(0x10, 300, 300);
    EXPECT_EQ(at(v, 300, 0, 0), greyPixel);
    EXPECT_EQ(at(v, 300, 99, 124), greyPixel);
    EXPECT_EQ(at(v, 300, 100, 125) & 0xFFFFFF, kRed);
    EXPECT_EQ(at(v, 300, 199, 174) & 0xFFFFFF, kBlue);
    EXPECT_EQ(at(v, 300, 200, 175), greyPixel);
    EXPECT_EQ(at(v, 300, 299, 299), greyPixel);
  }

  // A large picture centred in a preview is scaled to the clip instead of being cut.
  Placement preview = {kCentre, 1, 1, 256, 256, 256, 256, {grey[0], grey[1], grey[2]}};
  Start(preview);
  ri.riSetParameter(15, "PreviewLarge", 1);
  RenderWith(File("large.png"), preview);
  v = Read(0x10, 256, 256);
  EXPECT_EQ(at(v, 256, 0, 0) & 0xFFFFFF, kRed);
  EXPECT_EQ(at(v, 256, 255, 255) & 0xFFFFFF, kBlue);
  ri.riSetParameter(15, "PreviewLarge", 0);

  // Tiles 3 x 2 of a 100 x 100 clip: 34 x 50 each at x 0, 34, 68, the last one cut.
  Placement tiles = {kTile, 3, 2, 100, 100, 100, 100, {grey[0], grey[1], grey[2]}};
  Start(tiles);
  RenderWith(File("halves.png"), tiles);
  v = Read(0x10, 100, 100);
  for (int x : {0, 34, 68}) {
    EXPECT_EQ(at(v, 100, x, 0) & 0xFFFFFF, kRed) << x;
    EXPECT_EQ(at(v, 100, x, 50) & 0xFFFFFF, kRed) << x;
  }
  for (int x : {33, 67, 99}) EXPECT_EQ(at(v, 100, x, 99) & 0xFFFFFF, kBlue) << x;
}

// With anti-aliasing at factor 2 the composition is made at the output viewport and the
// picture kept at twice its size.
TEST_F(InklinePlacement, AntiAliasedComposition) {
  const Placement p = {kStretch, 1, 1, 150, 150, 150, 150, {0, 0, 0}};
  Start(p, 1);
  ASSERT_EQ(RenderWith(File("bands.png"), p), 1);
  ExpectNear(Read(0x10, 150, 150), Reference(File("bands.png"), p), 1);
  std::vector<uint32_t> raw(300 * 300 + 1, 0xA5A5A5A5u);
  ASSERT_EQ(ri.riGetBuffer(static_cast<int>(kRaw | 0x10), raw.data()), 1);
  EXPECT_NE(raw[300 * 300 - 1], 0xA5A5A5A5u);
  EXPECT_EQ(raw[300 * 300], 0xA5A5A5A5u);
}

// Offsets past the picture leave the window transparent black; huge and undefined offsets
// saturate instead of overflowing.
TEST_F(InklinePlacement, WindowOffsets) {
  const Placement p = {kStretch, 1, 1, 16, 16, 16, 16, {0.5f, 0.5f, 0.5f}};
  Start(p);
  const float offsets[] = {1000.0f, 3.0e9f, -3.0e9f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
  const std::vector<uint32_t> expected = Reference(File("bands.png"), p);
  for (float offset : offsets) {
    SCOPED_TRACE(offset);
    scene_.backgroundOffsetX = offset;
    scene_.backgroundOffsetY = 0;
    ASSERT_EQ(RenderWith(File("bands.png"), p), 1);
    const std::vector<uint32_t> frame = Read(0x1, 16, 16);
    const bool beyond = offset > 16;  // +inf and NaN truncate to the int range's end and to 0
    if (std::isnan(offset) || offset < 0) ExpectNear(frame, expected, 1);
    else if (beyond) for (uint32_t px : frame) ASSERT_EQ(px, 0u);
  }
}

// A picture rewritten under the same name: a colour change alone recomposes only for the
// centred placement, which then shows the new picture.
TEST_F(InklinePlacement, RewrittenFileAndColourChanges) {
  const uint32_t kRed = 0xFF0000, kGreen = 0x00FF00;
  for (int place : {kStretch, kTile, kCentre}) {
    SCOPED_TRACE(place);
    Placement p = {place, 1, 1, 8, 8, 8, 8, {0.1f, 0.1f, 0.1f}};
    Start(p);
    WriteFile(File("swap.png"), 8, 8, [&](int, int) { return kRed; });
    RenderWith(File("swap.png"), p);
    WriteFile(File("swap.png"), 8, 8, [&](int, int) { return kGreen; });
    p.colour[0] = 0.9f;
    RenderWith(File("swap.png"), p);
    const uint32_t shown = Read(0x10, 8, 8)[0] & 0xFFFFFF;
    EXPECT_EQ(shown, place == kCentre ? kGreen : kRed);
  }
}

// The tile count is clamped to the clip: 65535 x 65535 tiles of an 8 x 8 clip are the 8 x 8
// tiling (each tile one pixel) instead of four billion composites.
TEST_F(InklinePlacement, TileCountsBeyondTheClip) {
  Placement many = {kTile, 0xFFFF, 0xFFFF, 8, 8, 8, 8, {0, 0, 0}};
  Start(many);
  ASSERT_EQ(RenderWith(File("bands.png"), many), 1);
  const std::vector<uint32_t> clamped = Read(0x10, 8, 8);
  Placement eight = many;
  eight.columns = eight.rows = 8;
  ExpectNear(clamped, Reference(File("bands.png"), eight), 0);
}

// A clip of 0 is the viewport.
TEST_F(InklinePlacement, ZeroClipIsTheViewport) {
  Placement zero = {kStretch, 1, 1, 24, 20, 0, 0, {0, 0, 0}};
  Start(zero);
  ASSERT_EQ(RenderWith(File("bands.png"), zero), 1);
  Placement full = zero;
  full.cw = 24;
  full.ch = 20;
  ExpectNear(Read(0x10, 24, 20), Reference(File("bands.png"), full), 1);
}

}  // namespace
}  // namespace inkline_test
