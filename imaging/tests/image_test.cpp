#include "imaging/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/temp_dir.h"

namespace {

using imaging::Image;

struct ImageListDeleter {
  void operator()(Image* image) const { imaging::DestroyImages(image); }
};
using ImagePtr = std::unique_ptr<Image, ImageListDeleter>;

// A w x h BGRA picture with four colour quadrants.
std::vector<uint8_t> Quadrants(int w, int h) {
  static const uint8_t kColors[4][4] = {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}, {255, 255, 255, 255}};
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* c = kColors[(y >= h / 2) * 2 + (x >= w / 2)];
      std::copy(c, c + 4, &pixels[(static_cast<size_t>(y) * w + x) * 4]);
    }
  }
  return pixels;
}

std::vector<uint8_t> Export(const Image* image, const char* map = "BGRA") {
  const size_t channels = std::string(map).size();
  std::vector<uint8_t> pixels(static_cast<size_t>(imaging::Columns(image)) * imaging::Rows(image) * channels);
  EXPECT_TRUE(imaging::ExportPixels(image, 0, 0, imaging::Columns(image), imaging::Rows(image), map, pixels.data()))
      << imaging::LastError();
  return pixels;
}

int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int worst = a.size() == b.size() ? 0 : 256;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

TEST(ImagingFiles, WriteAndReadBackEachFormat) {
  struct Case {
    const char* name;
    int tolerance;  // JPEG is lossy
  } const cases[] = {{"pic.bmp", 0}, {"pic.png", 0}, {"pic.gif", 0}, {"PIC.JPG", 40}};
  testsupport::TempDir dir;
  const auto pixels = Quadrants(16, 12);
  ImagePtr source(imaging::CreateImage(16, 12, "BGRA", pixels.data()));
  ASSERT_TRUE(source) << imaging::LastError();
  for (const Case& c : cases) {
    const std::string path = (dir / c.name).string();
    ASSERT_TRUE(imaging::WriteImage(source.get(), path.c_str())) << c.name << ": " << imaging::LastError();
    ImagePtr read(imaging::ReadImage(path.c_str()));
    ASSERT_TRUE(read) << c.name << ": " << imaging::LastError();
    EXPECT_EQ(imaging::Columns(read.get()), 16) << c.name;
    EXPECT_EQ(imaging::Rows(read.get()), 12) << c.name;
    EXPECT_EQ(imaging::FrameCount(read.get()), 1u) << c.name;
    EXPECT_LE(MaxDifference(Export(read.get()), pixels), c.tolerance) << c.name;
  }
}

TEST(ImagingFiles, GifKeepsEveryFrameWithItsDelay) {
  testsupport::TempDir dir;
  const int delays[] = {10, 20, 30};
  Image* list = nullptr;
  for (int i = 0; i < 3; ++i) {
    std::vector<uint8_t> pixels(8 * 8 * 3, static_cast<uint8_t>(i * 100));
    Image* frame = imaging::CreateImage(8, 8, "RGB", pixels.data());
    ASSERT_TRUE(frame);
    imaging::SetDelay(frame, delays[i]);
    if (list) imaging::AppendFrame(list, frame);
    else list = frame;
  }
  ImagePtr frames(list);
  ASSERT_EQ(imaging::FrameCount(frames.get()), 3u);
  const std::string path = (dir / "anim.gif").string();
  ASSERT_TRUE(imaging::WriteImage(frames.get(), path.c_str())) << imaging::LastError();

  ImagePtr read(imaging::ReadImage(path.c_str()));
  ASSERT_TRUE(read) << imaging::LastError();
  ASSERT_EQ(imaging::FrameCount(read.get()), 3u);
  int i = 0;
  for (const Image* frame = read.get(); frame; frame = imaging::NextFrame(frame), ++i) {
    EXPECT_EQ(imaging::Delay(frame), delays[i]);
    EXPECT_EQ(Export(frame, "RGB")[0], i * 100);
  }
}

TEST(ImagingFiles, BadFilesFailWithAMessage) {
  testsupport::TempDir dir;
  dir.write("empty.png", "");
  dir.write("garbage.bmp", std::string("BM") + std::string(60, '\x7f'));
  dir.write("text.jpg", "hello, this is not a picture\n");
  // Script content must not reach ImageMagick's vector or script coders.
  dir.write("drawing.png", "push graphic-context\nviewbox 0 0 10 10\nimage over 0,0 0,0 '/etc/passwd'\n");
  dir.write("page.gif", "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 10 10\nshowpage\n");
  const char* const names[] = {"missing.png", "empty.png", "garbage.bmp", "text.jpg", "drawing.png", "page.gif"};
  for (const char* name : names) {
    const std::string path = (dir / name).string();
    ImagePtr image(imaging::ReadImage(path.c_str()));
    EXPECT_FALSE(image) << name;
    EXPECT_STRNE(imaging::LastError(), "") << name;
  }
}

TEST(ImagingFiles, WriteRefusesUnknownTypesAndMissingFolders) {
  testsupport::TempDir dir;
  const uint8_t pixel[3] = {1, 2, 3};
  ImagePtr image(imaging::CreateImage(1, 1, "RGB", pixel));
  const std::string unknown = (dir / "picture.xyz").string();
  const std::string noFolder = (dir / "no" / "such" / "picture.png").string();
  EXPECT_FALSE(imaging::WriteImage(image.get(), unknown.c_str()));
  EXPECT_FALSE(imaging::WriteImage(image.get(), noFolder.c_str()));
  EXPECT_FALSE(imaging::WriteImage(nullptr, unknown.c_str()));
}

TEST(ImagingPixels, MapsOrderTheChannels) {
  const uint8_t bgra[4] = {10, 20, 30, 40};
  ImagePtr image(imaging::CreateImage(1, 1, "BGRA", bgra));
  ASSERT_TRUE(image);
  struct Case {
    const char* map;
    std::vector<uint8_t> bytes;
  } const cases[] = {
      {"BGRA", {10, 20, 30, 40}}, {"RGBA", {30, 20, 10, 40}}, {"BGR", {10, 20, 30}}, {"RGB", {30, 20, 10}}};
  for (const Case& c : cases) EXPECT_EQ(Export(image.get(), c.map), c.bytes) << c.map;

  const uint8_t rgb[3] = {1, 2, 3};
  ASSERT_TRUE(imaging::ImportPixels(image.get(), 0, 0, 1, 1, "RGB", rgb));
  EXPECT_EQ(Export(image.get(), "BGR"), (std::vector<uint8_t>{3, 2, 1}));
}

TEST(ImagingPixels, BadArgumentsFail) {
  const uint8_t pixels[16] = {};
  uint8_t out[64];
  EXPECT_FALSE(imaging::CreateImage(2, 2, "CMYK", pixels));
  EXPECT_FALSE(imaging::CreateImage(0, 2, "RGB", pixels));
  EXPECT_FALSE(imaging::CreateImage(2, 2, "RGB", nullptr));
  ImagePtr image(imaging::CreateImage(2, 2, "BGRA", pixels));
  ASSERT_TRUE(image);
  EXPECT_FALSE(imaging::ExportPixels(image.get(), 1, 1, 2, 2, "BGRA", out));
  EXPECT_FALSE(imaging::ExportPixels(image.get(), -1, 0, 1, 1, "BGRA", out));
  EXPECT_FALSE(imaging::ExportPixels(image.get(), 0, 0, 1, 1, "ARGB", out));
  EXPECT_FALSE(imaging::ImportPixels(image.get(), 0, 0, 3, 1, "BGRA", pixels));
  EXPECT_FALSE(imaging::ScaleImage(image.get(), 0, 4));
  EXPECT_FALSE(imaging::ZoomImage(nullptr, 4, 4));
}

TEST(ImagingTransform, CloneScaleAndZoomSizes) {
  const auto pixels = Quadrants(8, 8);
  ImagePtr image(imaging::CreateImage(8, 8, "BGRA", pixels.data()));
  ImagePtr clone(imaging::CloneImage(image.get()));
  ASSERT_TRUE(clone);
  EXPECT_EQ(Export(clone.get()), pixels);
  ImagePtr scaled(imaging::ScaleImage(image.get(), 4, 2));
  ASSERT_TRUE(scaled);
  EXPECT_EQ(imaging::Columns(scaled.get()), 4);
  EXPECT_EQ(imaging::Rows(scaled.get()), 2);
  // Scaling a uniform quadrant by whole factors keeps its colour.
  EXPECT_EQ(Export(scaled.get())[0], 0);
  EXPECT_EQ(Export(scaled.get())[2], 255);
  ImagePtr zoomed(imaging::ZoomImage(image.get(), 8, 8));
  ASSERT_TRUE(zoomed);
  EXPECT_EQ(Export(zoomed.get()), pixels);  // the same size is a copy
  ImagePtr larger(imaging::ZoomImage(image.get(), 20, 30));
  ASSERT_TRUE(larger);
  EXPECT_EQ(imaging::Columns(larger.get()), 20);
  EXPECT_EQ(imaging::Rows(larger.get()), 30);
}

TEST(ImagingTransform, ReplaceCompositeOverwritesColourAndAlpha) {
  std::vector<uint8_t> canvasPixels(4 * 4 * 4, 0);  // transparent black
  ImagePtr canvas(imaging::CreateImage(4, 4, "BGRA", canvasPixels.data()));
  const uint8_t half[4] = {50, 60, 70, 128};
  ImagePtr translucent(imaging::CreateImage(1, 1, "BGRA", half));
  const uint8_t opaque[2 * 2 * 3] = {200, 100, 0, 200, 100, 0, 200, 100, 0, 200, 100, 0};
  ImagePtr solid(imaging::CreateImage(2, 2, "RGB", opaque));
  ASSERT_TRUE(canvas && translucent && solid);

  ASSERT_TRUE(imaging::CompositeImage(canvas.get(), imaging::COMPOSITE_REPLACE, translucent.get(), 0, 0));
  // A source hanging over the edge is cut; an opaque source gives opaque pixels.
  ASSERT_TRUE(imaging::CompositeImage(canvas.get(), imaging::COMPOSITE_REPLACE, solid.get(), 3, -1));
  const auto out = Export(canvas.get());
  auto at = [&](int x, int y) { return std::vector<uint8_t>(&out[(y * 4 + x) * 4], &out[(y * 4 + x) * 4 + 4]); };
  EXPECT_EQ(at(0, 0), (std::vector<uint8_t>{50, 60, 70, 128}));
  EXPECT_EQ(at(3, 0), (std::vector<uint8_t>{0, 100, 200, 255}));
  EXPECT_EQ(at(3, 1), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(at(2, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_FALSE(imaging::CompositeImage(canvas.get(), 1, solid.get(), 0, 0));

  // An opaque canvas takes the source's alpha where it is replaced and stays opaque elsewhere.
  const uint8_t grey[2 * 1 * 3] = {9, 9, 9, 9, 9, 9};
  ImagePtr opaqueCanvas(imaging::CreateImage(2, 1, "RGB", grey));
  ASSERT_TRUE(imaging::CompositeImage(opaqueCanvas.get(), imaging::COMPOSITE_REPLACE, translucent.get(), 1, 0));
  EXPECT_EQ(Export(opaqueCanvas.get()), (std::vector<uint8_t>{9, 9, 9, 255, 50, 60, 70, 128}));
  // A scaled picture without alpha is opaque too, whatever its unused opacity words hold.
  const uint8_t stripes[4 * 1 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  ImagePtr striped(imaging::CreateImage(4, 1, "RGB", stripes));
  ImagePtr scaled(imaging::ScaleImage(striped.get(), 3, 1));
  std::vector<uint8_t> clear(3 * 4, 0);
  ImagePtr clearCanvas(imaging::CreateImage(3, 1, "BGRA", clear.data()));
  ASSERT_TRUE(scaled && clearCanvas);
  ASSERT_TRUE(imaging::CompositeImage(clearCanvas.get(), imaging::COMPOSITE_REPLACE, scaled.get(), 0, 0));
  const auto scaledOut = Export(clearCanvas.get());
  for (int x = 0; x < 3; ++x) EXPECT_EQ(scaledOut[x * 4 + 3], 255) << x;
  // Entirely outside: nothing to do, no failure.
  EXPECT_TRUE(imaging::CompositeImage(opaqueCanvas.get(), imaging::COMPOSITE_REPLACE, solid.get(), 5, 5));
}

TEST(ImagingFrames, DestroyingOneFrameUnlinksIt) {
  const uint8_t pixel[3] = {0, 0, 0};
  Image* first = imaging::CreateImage(1, 1, "RGB", pixel);
  Image* second = imaging::CreateImage(1, 1, "RGB", pixel);
  Image* third = imaging::CreateImage(1, 1, "RGB", pixel);
  imaging::AppendFrame(first, second);
  imaging::AppendFrame(first, third);
  ASSERT_EQ(imaging::FrameCount(first), 3u);
  imaging::DestroyImage(second);
  EXPECT_EQ(imaging::FrameCount(first), 2u);
  EXPECT_EQ(imaging::NextFrame(first), third);
  imaging::DestroyImages(first);
}

}  // namespace
