// Output files through GenerateImage2: stills of each kind, crops, transparency, GIF and
// series ranges, the frame cache, estimates, the animated preview and failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>

#include "engine_fixture.h"
#include "imaging/image.h"
#include "platform/ptr32.h"

namespace engine_test {
namespace {

namespace fs = std::filesystem;

// A unique_ptr does not call its deleter for null, so a failed read never reaches DestroyImages.
struct Deleter {
  void operator()(imaging::Image* image) const { imaging::DestroyImages(image); }
};
using ImagePtr = std::unique_ptr<imaging::Image, Deleter>;

// Entry k of delays and of bgra belongs to frame k; width and height are those of the first frame.
struct Read {
  int frames = 0, width = 0, height = 0;
  std::vector<int> delays;
  std::vector<std::vector<uint8_t>> bgra;
};

// Reads a written file frame by frame without coalescing, so each buffer has its own frame's size.
// A file that cannot be read records a test failure and returns zero sizes with empty vectors; a
// caller should check the size before it indexes bgra.
Read ReadBack(const std::string& path) {
  Read r;
  ImagePtr image(imaging::ReadImage(path.c_str()));
  EXPECT_TRUE(image) << path << ": " << imaging::LastError();
  if (!image) return r;
  r.frames = static_cast<int>(imaging::FrameCount(image.get()));
  r.width = imaging::Columns(image.get());
  r.height = imaging::Rows(image.get());
  for (const imaging::Image* f = image.get(); f; f = imaging::NextFrame(f)) {
    r.delays.push_back(imaging::Delay(f));
    std::vector<uint8_t> pixels(static_cast<size_t>(imaging::Columns(f)) * imaging::Rows(f) * 4);
    EXPECT_TRUE(imaging::ExportPixels(f, 0, 0, imaging::Columns(f), imaging::Rows(f), "BGRA", pixels.data()));
    r.bgra.push_back(std::move(pixels));
  }
  return r;
}

// A text render with an output request of `kind` to `name` in the scratch folder.
ImageDesc& OutputRecord(const char* name, int32_t kind, int32_t flags = 0x1) {
  // With these dimensions the 128x128 content lies 16 pixels in from each edge of a 160x160
  // canvas. The sizes, offsets and loop bounds in the tests below rely on that.
  ImageDesc& desc = DefaultRecord(160, 128);
  SetText(desc, "Effect", EFFECT_QUICK_PREVIEW);
  desc.oOutputDesc.iOutputFlags = flags;
  desc.oOutputDesc.iOutputKind = kind;
  std::snprintf(desc.oOutputDesc.szOutputPath, sizeof desc.oOutputDesc.szOutputPath, "%s",
                (Scratch() / name).string().c_str());
  return desc;
}

// The canvas rectangle as BGR.
Picture Cut(const Picture& canvas, int x, int y, int w, int h) {
  Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  // Copied row by row because a canvas row is longer than a cut one. The rectangle is not clipped
  // here, so it has to lie within the canvas.
  for (int r = 0; r < h; ++r) std::memcpy(&p.bgra[static_cast<size_t>(r) * w * 4], canvas.at(x, y + r), w * 4);
  return p;
}

// Compares three of every four bytes and ignores alpha. Pictures of different size count as
// different.
bool SameColour(const std::vector<uint8_t>& a, const Picture& b) {
  if (a.size() != b.bgra.size()) return false;
  for (size_t i = 0; i < a.size(); i += 4) {
    if (std::memcmp(&a[i], &b.bgra[i], 3) != 0) return false;
  }
  return true;
}

// Signal-to-noise ratio in decibels over the three colour channels, alpha left out. A mean squared
// error of 65.025 gives 10 * log10(65025 / 65.025) = 30. Equal pictures return 99, which avoids
// dividing by zero. Both pictures must have the same size, as nothing here checks it.
double Psnr(const std::vector<uint8_t>& a, const Picture& b) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = 0; i < a.size(); i += 4) {
    for (int c = 0; c < 3; ++c, ++n) sum += std::pow(double(a[i + c]) - b.bgra[i + c], 2);
  }
  return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / (sum / n));
}

class Output : public ::testing::Test {
 protected:
  // A skip raised in SetUp keeps the test body from running, so the tests need no check of their
  // own.
  void SetUp() override {
    if (!Draws(EFFECT_QUICK_PREVIEW)) GTEST_SKIP() << "inkline does not draw style 15";
  }
};

// Writes the same text once per kind and compares the file read back with the content in memory:
// exactly for the lossless cases, by a minimum signal-to-noise ratio for JPEG.
TEST_F(Output, StillsOfEachKindHoldTheContentAndReportTheirSize) {
  struct Case {
    const char* name;
    int32_t kind;
    int32_t quality;
    double minPsnr;  // 0: exact
  } const cases[] = {{"still.bmp", OUTPUT_BMP, 0, 0},   {"still.png", OUTPUT_PNG, 0, 0},
                     {"q75.jpg", OUTPUT_JPG, 75, 30},   {"q128.jpg", OUTPUT_JPG, 128, 40},
                     {"still.gif", OUTPUT_GIF, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDesc& desc = OutputRecord(c.name, c.kind);
    desc.oOutputDesc.iJpgQuality = c.quality;
    desc.oOutputDesc.iGifColors = 256;
    ASSERT_EQ(GenerateImage2(&desc), 1);
    const std::string path = desc.oOutputDesc.szOutputPath;
    // The record must report the size of the file actually on disk.
    EXPECT_EQ(desc.oOutputDesc.iOutputBytes, static_cast<int32_t>(fs::file_size(path)));
    const Read r = ReadBack(path);
    ASSERT_EQ(r.width, 128);
    ASSERT_EQ(r.height, 128);
    const Picture content = Content(desc);
    if (c.minPsnr == 0) {
      EXPECT_TRUE(SameColour(r.bgra[0], content));  // a text in few colours fits a GIF palette exactly
    } else {
      EXPECT_GE(Psnr(r.bgra[0], content), c.minPsnr);
    }
    // A leftover name containing ~writing would mean that a temporary file outlived a successful
    // write.
    for (const auto& entry : fs::directory_iterator(Scratch().path())) {
      EXPECT_EQ(entry.path().string().find("~writing"), std::string::npos) << entry.path();
    }
  }
}

// Checks the header of the written file first, then compares its pixel array byte for byte with
// one that ImageMagick makes from the same content.
TEST_F(Output, BmpIs24BitAndEqualsImageMagicksBmp3) {
  ImageDesc& desc = OutputRecord("exact.bmp", OUTPUT_BMP);
  ASSERT_EQ(GenerateImage2(&desc), 1);
  std::vector<uint8_t> bytes(fs::file_size(desc.oOutputDesc.szOutputPath));
  FILE* f = std::fopen(desc.oOutputDesc.szOutputPath, "rb");
  ASSERT_TRUE(f);
  ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
  // 54 bytes are the 14-byte file header plus the 40-byte info header, so the header bytes read
  // below exist.
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[28], 24);  // bits per pixel
  // The skip comes after the header checks, so those still count on a machine without ImageMagick.
  if (std::system("convert -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick's convert is missing";
  // The same pixels through ImageMagick's own BMP3 conversion.
  const Picture content = Content(desc);
  const std::string raw = (Scratch() / "content.bgra").string(), converted = (Scratch() / "converted.bmp").string();
  FILE* out = std::fopen(raw.c_str(), "wb");
  std::vector<uint8_t> rgb;
  // The content is BGRA, while the raw rgb: input of convert wants red first and no alpha.
  for (size_t i = 0; i < content.bgra.size(); i += 4) rgb.insert(rgb.end(), {content.bgra[i + 2], content.bgra[i + 1], content.bgra[i]});
  std::fwrite(rgb.data(), 1, rgb.size(), out);
  std::fclose(out);
  ASSERT_EQ(std::system(("convert -size 128x128 -depth 8 rgb:'" + raw + "' -type TrueColor BMP3:'" + converted + "'").c_str()), 0);
  std::vector<uint8_t> theirs(fs::file_size(converted));
  f = std::fopen(converted.c_str(), "rb");
  ASSERT_EQ(std::fread(theirs.data(), 1, theirs.size(), f), theirs.size());
  std::fclose(f);
  // Bytes 10 and up hold the little-endian offset of the pixel array. Reading it from each file
  // allows for headers of different length; two bytes are enough for offsets this small.
  const uint32_t ours0 = bytes[10] | bytes[11] << 8, theirs0 = theirs[10] | theirs[11] << 8;
  // BMP rows are padded to a multiple of 4 bytes. A row here is 128 * 3 = 384 bytes, so there is
  // no padding and the array is exactly 49152 bytes.
  const size_t arrayBytes = 128 * 128 * 3;
  ASSERT_GE(bytes.size(), ours0 + arrayBytes);
  ASSERT_GE(theirs.size(), theirs0 + arrayBytes);
  EXPECT_EQ(std::memcmp(&bytes[ours0], &theirs[theirs0], arrayBytes), 0);
}

// A crop is left, top, right, bottom in canvas pixels. {20, 30, 100, 90} gives 80x60 at (20, 30),
// and {-10, 100, 200, 400} is clipped to the 160x160 canvas, leaving 160x60 at (0, 100). Crops
// without area fall back to the 128x128 content at (16, 16).
TEST_F(Output, CropsAreCutByTheCanvasAndEmptyOnesWriteTheContent) {
  struct Case {
    const char* name;
    int crop[4];
    int x, y, w, h;
  } const cases[] = {{"none", {0, 0, 0, 0}, 16, 16, 128, 128},
                     {"inside", {20, 30, 100, 90}, 20, 30, 80, 60},
                     {"partly outside", {-10, 100, 200, 400}, 0, 100, 160, 60},
                     {"inverted", {100, 90, 20, 30}, 16, 16, 128, 128},
                     {"empty", {40, 40, 40, 80}, 16, 16, 128, 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDesc& desc = OutputRecord("crop.png", OUTPUT_PNG);
    std::memcpy(desc.oOutputDesc.aiCrop, c.crop, sizeof c.crop);
    DebugLines lines;
    ASSERT_EQ(GenerateImage2(&desc), 1);
    const Read r = ReadBack(desc.oOutputDesc.szOutputPath);
    ASSERT_EQ(r.width, c.w);
    ASSERT_EQ(r.height, c.h);
    EXPECT_TRUE(SameColour(r.bgra[0], Cut(Canvas(desc), c.x, c.y, c.w, c.h)));
    // The debug line belongs to the inverted and the empty crop alone. Four zeros mean that no
    // crop was asked for, so that case must stay silent.
    EXPECT_EQ(lines.has("is empty or inverted"), std::string(c.name) == "inverted" || std::string(c.name) == "empty");
  }
}

// Transparent pixels of each mode, read back from a 32-bit PNG and a GIF.
TEST_F(Output, TransparencyModesMakeExactlyTheirPixelsTransparent) {
  // Mode 3's image: the left half black.
  const std::string mask = (Scratch() / "mask.bmp").string();
  std::vector<uint8_t> halves(64 * 32 * 3, 255);
  // Blackens the first 32 of the 64 pixels in each row; the rest keeps the 255 it was filled with.
  for (int y = 0; y < 32; ++y) std::fill_n(&halves[static_cast<size_t>(y) * 64 * 3], 32 * 3, 0);
  ImagePtr maskImage(imaging::CreateImage(64, 32, "BGR", halves.data()));
  ASSERT_TRUE(imaging::WriteImage(maskImage.get(), mask.c_str()));

  for (const int32_t kind : {OUTPUT_PNG, OUTPUT_GIF}) {
    for (const int mode : {1, 2, 3}) {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << " mode " << mode);
      ImageDesc& desc = OutputRecord(kind == OUTPUT_PNG ? "t.png" : "t.gif", kind);
      OutputDesc& o = desc.oOutputDesc;
      o.iTransparencyMode = mode;
      o.iGifColors = 64;
      o.iTransColorCount = 40;  // more than 12 counts as 12
      // Every slot gets the background colour, so the expected result does not depend on how many
      // of them are used.
      for (auto& colour : o.afTransColor) std::memcpy(colour, desc.oSceneDesc.fBgColor, sizeof colour);
      // The mask path is set for all three modes, although the expected pixels depend on it in
      // mode 3 alone.
      std::snprintf(o.szTransImagePath, sizeof o.szTransImagePath, "%s", mask.c_str());
      ASSERT_EQ(GenerateImage2(&desc), 1);
      const Read r = ReadBack(o.szOutputPath);
      const Picture content = Content(desc);
      ASSERT_EQ(r.bgra[0].size(), content.bgra.size());
      size_t transparent = 0;
      for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
          const uint8_t* p = content.at(x, y);
          bool expected = false;
          if (mode == 1) expected = p[3] == 0;
          if (mode == 2) {
            expected = true;
            // The background colour is stored red first and the pixels blue first, hence 2 - k.
            // The float is truncated to a byte, and a difference of 2 per channel still counts as
            // a match.
            for (int k = 0; k < 3; ++k) expected &= std::abs(p[2 - k] - int(desc.oSceneDesc.fBgColor[k] * 255)) <= 2;
          }
          // The mask is 64 wide and the content 128, so its black left half covers columns 0 to 63
          // once stretched.
          if (mode == 3) expected = x < 64;
          const uint8_t alpha = r.bgra[0][(static_cast<size_t>(y) * 128 + x) * 4 + 3];
          // Checked in both directions: a pixel transparent without reason fails just like one
          // that should be transparent and is not.
          ASSERT_EQ(alpha == 0, expected) << x << "," << y;
          transparent += expected;
        }
      }
      // These bounds rule out a pass in which almost nothing or the whole picture is transparent.
      // Mode 3, for instance, gives 64 * 128 = 8192 pixels.
      EXPECT_GT(transparent, 1000u);
      EXPECT_LT(transparent, 128u * 128u);
    }
  }
}

// The same kind of range is written first as a single GIF, then as one PNG per frame, and last
// with its ends swapped, which must fail.
TEST_F(Output, RenderedRangesMakeOneGifOrANumberedSeries) {
  {
    ImageDesc& desc = OutputRecord("range.gif", OUTPUT_GIF, 0x20);
    desc.oAnmDesc.iFrameCount = 10;
    desc.oAnmDesc.iFrameRate = 8;
    // The first frame sits in the low 16 bits and the last in the high 16 bits, both zero-based
    // and inclusive, so 0 to 9 is ten frames.
    desc.oOutputDesc.iFrameRange = 0 | (9 << 16);
    desc.oOutputDesc.iGifOptions = GIF_LOOP | GIF_OPTIMIZE;
    ASSERT_EQ(GenerateImage2(&desc), 1);
    const Read r = ReadBack(desc.oOutputDesc.szOutputPath);
    EXPECT_EQ(r.frames, 10);
    EXPECT_EQ(r.delays, std::vector<int>(10, 12));  // trunc(100 / 8)
    EXPECT_EQ(desc.oOutputDesc.iOutputBytes, static_cast<int32_t>(fs::file_size(desc.oOutputDesc.szOutputPath)));
  }
  // File numbers are the frame's index plus one, not a count from the start of the range: frame 4
  // alone becomes s005.png.
  struct Case {
    int first, last, frameCount;
    std::vector<const char*> names;
  } const cases[] = {{0, 9, 10, {"s001.png", "s005.png", "s010.png"}},
                     {4, 4, 10, {"s005.png"}},
                     {8, 20, 10, {"s009.png", "s010.png"}}};  // beyond the animation: clipped
  for (const Case& c : cases) {
    // Each case has a folder of its own, because the files in it are counted and their sizes added
    // up.
    const fs::path folder = Scratch() / ("series" + std::to_string(c.first) + "_" + std::to_string(c.last));
    fs::create_directories(folder);
    ImageDesc& desc = OutputRecord("x.png", OUTPUT_PNG, 0x40);
    std::snprintf(desc.oOutputDesc.szOutputPath, sizeof desc.oOutputDesc.szOutputPath, "%s", (folder / "s.png").string().c_str());
    desc.oAnmDesc.iFrameCount = c.frameCount;
    desc.oOutputDesc.iFrameRange = c.first | (c.last << 16);
    ASSERT_EQ(GenerateImage2(&desc), 1);
    size_t files = 0, bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder)) ++files, bytes += fs::file_size(entry.path());
    // The last frame is clipped to the animation before counting: for 8 to 20 of 10 frames that is
    // min(20, 9) - 8 + 1 = 2 files.
    EXPECT_EQ(files, static_cast<size_t>(std::min(c.last, c.frameCount - 1) - c.first + 1));
    for (const char* name : c.names) EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_EQ(desc.oOutputDesc.iOutputBytes, static_cast<int32_t>(bytes));
  }
  // First after last writes nothing.
  ImageDesc& desc = OutputRecord("none.gif", OUTPUT_GIF, 0x20);
  desc.oAnmDesc.iFrameCount = 10;
  desc.oOutputDesc.iFrameRange = 5 | (3 << 16);
  EXPECT_EQ(GenerateImage2(&desc), 0);
  EXPECT_EQ(desc.oOutputDesc.iOutputBytes, 0);
  EXPECT_FALSE(fs::exists(desc.oOutputDesc.szOutputPath));
}

// Renders frames 0 to 2 live, then writes the same range from a frame cache, once with a usable
// cache and once with one that must be turned down. Both files have to equal the live one.
TEST_F(Output, ACachedRangeEqualsTheSameRangeRenderedAndABadCacheIsRendered) {
  ImageDesc& live = OutputRecord("rendered.gif", OUTPUT_GIF, 0x20);
  live.oAnmDesc.iFrameCount = 3;
  live.oOutputDesc.iFrameRange = 0 | (2 << 16);
  ASSERT_EQ(GenerateImage2(&live), 1);
  const Read rendered = ReadBack(live.oOutputDesc.szOutputPath);
  const Picture canvas = Canvas(live);

  std::vector<uint8_t> block(canvas.bgra.size() * 5);
  // One flag per cached frame: entries 1 to 3 are in the range, which matches the three frames
  // requested.
  std::vector<int32_t> inRange = {0, 1, 1, 1, 0};
  // All five cached frames are copies of the single canvas left by the live run, so the final
  // comparison also needs the three rendered frames to look alike.
  for (int e = 0; e < 5; ++e) std::memcpy(&block[canvas.bgra.size() * e], canvas.bgra.data(), canvas.bgra.size());
  for (int bad = 0; bad < 2; ++bad) {
    ImageDesc& desc = OutputRecord(bad ? "bad.gif" : "cached.gif", OUTPUT_GIF, 0x4);
    desc.oAnmDesc.iFrameCount = 3;
    desc.oOutputDesc.iFrameRange = 0 | (2 << 16);
    desc.oOutputDesc.iCacheFrameCount = 5;
    // The bad pass registers 16 bytes where five 32-bit flags take 20. The output must then still
    // succeed by rendering the frames, with a debug line saying so.
    desc.oOutputDesc.pInRange.handle = Ptr32Register(inRange.data(), inRange.size() * 4 - (bad ? 4 : 0));
    desc.oOutputDesc.pCachedFrames.handle = Ptr32Register(block.data(), block.size());
    DebugLines lines;
    ASSERT_EQ(GenerateImage2(&desc), 1);
    // The handles have to stay registered until GenerateImage2 is done with the cache, and are
    // released on each pass before new ones are made.
    Ptr32Release(desc.oOutputDesc.pInRange.handle);
    Ptr32Release(desc.oOutputDesc.pCachedFrames.handle);
    EXPECT_EQ(lines.has("the frame cache cannot be used"), bad == 1);
    const Read cached = ReadBack(desc.oOutputDesc.szOutputPath);
    ASSERT_EQ(cached.frames, 3);
    EXPECT_EQ(cached.bgra, rendered.bgra);
  }
}

// Goes through three steps for each kind: write with an estimate, estimate alone with the file
// present, and estimate alone after the file was removed.
TEST_F(Output, EstimatesReportTheFileSizeAndAloneReuseTheFileJustWritten) {
  for (const int32_t kind : {OUTPUT_BMP, OUTPUT_JPG, OUTPUT_GIF, OUTPUT_PNG}) {
    const std::string name = "estimate" + std::to_string(kind) + (kind == OUTPUT_GIF ? ".gif" : ".img");
    // 0x11 is the plain output flag 0x1 together with the estimate flag 0x10.
    ImageDesc& desc = OutputRecord(name.c_str(), kind, 0x11);
    ASSERT_EQ(GenerateImage2(&desc), 1);
    const int32_t size = desc.oOutputDesc.iOutputBytes;
    EXPECT_EQ(size, static_cast<int32_t>(fs::file_size(desc.oOutputDesc.szOutputPath))) << kind;
    // 0x10 alone: the existing file's size, the file left as it is.
    const auto stamp = fs::last_write_time(desc.oOutputDesc.szOutputPath);
    desc.oOutputDesc.iOutputFlags = 0x10;
    // Changes the red part of the background (unless it is exactly 0.5), so that a fresh render
    // could give another size. The old size and time stamp must come back all the same.
    desc.oSceneDesc.fBgColor[0] = 1 - desc.oSceneDesc.fBgColor[0];
    ASSERT_EQ(GenerateImage2(&desc), 1);
    EXPECT_EQ(desc.oOutputDesc.iOutputBytes, size);
    EXPECT_EQ(fs::last_write_time(desc.oOutputDesc.szOutputPath), stamp);
    // Without the file: the current frame as a single output.
    fs::remove(desc.oOutputDesc.szOutputPath);
    ASSERT_EQ(GenerateImage2(&desc), 1);
    // file_size throws for a missing path, so this line also shows that the estimate wrote the
    // file again.
    EXPECT_EQ(desc.oOutputDesc.iOutputBytes, static_cast<int32_t>(fs::file_size(desc.oOutputDesc.szOutputPath)));
  }
}

TEST_F(Output, TheAnimatedPreviewLoopsOverEveryFrameAt50Pixels) {
  ImageDesc& desc = OutputRecord("$$ObjAnmPre$$.gif", OUTPUT_GIF, 0x20);
  // Canvas and content become the same 50x50 area, with no border to offset.
  desc.oSceneDesc.iWidth = desc.oSceneDesc.iHeight = 50;
  desc.oSceneDesc.iRenderWidth = desc.oSceneDesc.iRenderHeight = 50;
  desc.oSceneDesc.iOffsetX = desc.oSceneDesc.iOffsetY = 0;
  desc.oSceneDesc.iRenderFlags = 0;
  desc.oAnmDesc.iFrameCount = 6;
  // Taken at its word this would be frames 2 to 3, two in all, whereas the file must hold all six.
  desc.oOutputDesc.iFrameRange = 0x00030002;  // stale: ignored
  ASSERT_EQ(GenerateImage2(&desc), 1);
  const Read r = ReadBack(desc.oOutputDesc.szOutputPath);
  EXPECT_EQ(r.frames, 6);
  EXPECT_EQ(r.width, 50);
  // Looping is checked only where gifsicle is installed; the frame count and width are checked
  // regardless.
  if (std::system("gifsicle --version > /dev/null 2>&1") == 0) {
    const std::string info = (Scratch() / "preview.txt").string();
    // The single quotes are needed: the file name contains $$, which the shell would otherwise
    // replace with its process id.
    ASSERT_EQ(std::system(("gifsicle --info '" + std::string(desc.oOutputDesc.szOutputPath) + "' > '" + info + "'").c_str()), 0);
    std::string text(fs::file_size(info), '\0');
    FILE* f = std::fopen(info.c_str(), "r");
    ASSERT_EQ(std::fread(text.data(), 1, text.size(), f), text.size());
    std::fclose(f);
    EXPECT_NE(text.find("loop forever"), std::string::npos) << text;
  }
}

// Writes a good file first, then makes three requests that must fail. Each has to return 0, report
// 0 bytes and leave the first file at its old size.
TEST_F(Output, AFailedWriteLeavesTheOldFileAndCountsNothing) {
  ImageDesc& desc = OutputRecord("kept.png", OUTPUT_PNG);
  ASSERT_EQ(GenerateImage2(&desc), 1);
  const auto size = fs::file_size(desc.oOutputDesc.szOutputPath);
  struct Case {
    const char* name;
    void (*change)(ImageDesc&);
  } const cases[] = {
      {"unknown kind", [](ImageDesc& d) { d.oOutputDesc.iOutputKind = 9; }},
      {"missing folder", [](ImageDesc& d) { std::strcat(d.oOutputDesc.szOutputPath, ".d/x.png"); }},
      {"scene file without a model", [](ImageDesc& d) {
         // With flag 0x80 and an empty model path there is nothing to write a scene from, so the
         // request has to fail.
         d.oOutputDesc.iOutputFlags = 0x80;
         d.oSceneDesc.szModelPath[0] = '\0';
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record is set up anew for each case, so that one case's change does not carry over into
    // the next.
    ImageDesc& again = OutputRecord("kept.png", OUTPUT_PNG);
    c.change(again);
    EXPECT_EQ(GenerateImage2(&again), 0);
    EXPECT_EQ(again.oOutputDesc.iOutputBytes, 0);
    // Uses the folder and the name, not the record's path, because the missing-folder case has
    // changed that path.
    EXPECT_EQ(fs::file_size((Scratch() / "kept.png")), size);
  }
  for (const auto& entry : fs::directory_iterator(Scratch().path())) {
    EXPECT_EQ(entry.path().string().find("~writing"), std::string::npos) << entry.path();
  }
}

// Asks for the output version in a second buffer and compares it pixel by pixel with the canvas,
// whose alpha tells which pixels must show the checkerboard.
TEST_F(Output, TheOutputVersionShowsTransparencyAsACheckerboardInTheGifPalette) {
  for (const int32_t kind : {OUTPUT_PNG, OUTPUT_GIF}) {
    SCOPED_TRACE(kind);
    ImageDesc& desc = DefaultRecord(160, 128);
    SetText(desc, "Effect", EFFECT_QUICK_PREVIEW);
    // The buffer covers the whole 160x160 canvas. The fill value 0x55 is neither 0 nor 255, so a
    // content pixel that was never written fails the alpha checks below.
    std::vector<uint8_t> version(160 * 160 * 4, 0x55);
    desc.oSceneDesc.pOutBuffer2.handle = Ptr32Register(version.data(), version.size());
    desc.oSceneDesc.iRenderFlags |= RENDER_OUTPUT_PREVIEW;
    desc.oOutputDesc.iOutputKind = kind;
    desc.oOutputDesc.iTransparencyMode = 1;
    desc.oOutputDesc.iGifColors = 16;
    DebugLines lines;
    ASSERT_EQ(GenerateImage2(&desc), 1);
    EXPECT_FALSE(lines.has("output preview buffer"));
    // Released and cleared while the vector still exists, so that the record keeps no handle to
    // memory freed at the end of the pass.
    Ptr32Release(desc.oSceneDesc.pOutBuffer2.handle);
    desc.oSceneDesc.pOutBuffer2.handle = 0;
    const Picture canvas = Canvas(desc);
    std::set<uint32_t> colours;
    size_t transparent = 0;
    for (int y = 16; y < 144; ++y) {
      for (int x = 16; x < 144; ++x) {
        const uint8_t* c = canvas.at(x, y);
        const uint8_t* v = &version[(static_cast<size_t>(y) * 160 + x) * 4];
        if (c[3] == 0) {
          ++transparent;
          // Squares of 8 pixels counted from the canvas origin: (16, 16) gives 2 + 2, even, so
          // 0xFF, and (24, 16) gives 3 + 2, odd, so 0xC0.
          const uint8_t shade = ((x / 8 + y / 8) & 1) ? 0xC0 : 0xFF;
          // Checkerboard pixels carry a visible grey or white but keep alpha 0, so they can still
          // be told from opaque ones.
          ASSERT_EQ(v[3], 0) << x << "," << y;
          ASSERT_TRUE(v[0] == shade && v[1] == shade && v[2] == shade) << x << "," << y;
        } else {
          ASSERT_EQ(v[3], 255) << x << "," << y;
          // Only the PNG version must match the canvas exactly; for GIF the colours may have moved
          // to the nearest palette entry.
          if (kind == OUTPUT_PNG) {
            ASSERT_EQ(std::memcmp(v, c, 3), 0) << x << "," << y;
          }
          // Packs the three channels into one number, so the set counts the distinct colours of
          // opaque pixels and leaves out the checkerboard's shades.
          colours.insert(v[0] | v[1] << 8 | v[2] << 16);
        }
      }
    }
    EXPECT_GT(transparent, 1000u);
    if (kind == OUTPUT_GIF) {
      EXPECT_LE(colours.size(), 15u);  // one of the 16 entries is transparency
    }
  }
}

TEST_F(Output, ATransparentPngKeepsTheShadowAsShadowColourAtTheLayersStrength) {
  // The same drop shadow written opaque and with transparency mode 1: the transparent
  // picture laid over the background must give the opaque one back.
  std::vector<uint8_t> opaque, transparent;
  float background[3] = {};
  // Mode 0 gives the opaque reference and mode 1 the transparent picture; everything else in the
  // record is the same for both.
  for (const int mode : {0, 1}) {
    ImageDesc& desc = OutputRecord(mode ? "shadow1.png" : "shadow0.png", OUTPUT_PNG);
    SceneDesc& s = desc.oSceneDesc;
    s.iShadowMode = 3;
    s.iShadowLights = 1;
    s.fShadowOpacity = 0.6f;
    const float blue[3] = {0.1f, 0.2f, 0.7f};
    std::memcpy(s.fShadowColor, blue, sizeof blue);
    std::memcpy(background, s.fBgColor, sizeof background);
    desc.oOutputDesc.iTransparencyMode = mode;
    ASSERT_EQ(GenerateImage2(&desc), 1);
    (mode ? transparent : opaque) = ReadBack(desc.oOutputDesc.szOutputPath).bgra.at(0);
  }
  ASSERT_EQ(opaque.size(), transparent.size());
  // The shadow colour as it should be stored: blue first and truncated, which makes 178, 51, 25.
  const uint8_t shadow[3] = {uint8_t(0.7f * 255), uint8_t(0.2f * 255), uint8_t(0.1f * 255)};
  size_t partial = 0, whole = 0;
  for (size_t i = 0; i < opaque.size(); i += 4) {
    const uint8_t* t = &transparent[i];
    // Alpha sorts the pixels: 0 is bare background and is passed over, 255 must equal the opaque
    // picture exactly, and anything between is treated as shadow.
    if (t[3] == 0 || t[3] == 255) {
      whole += t[3] == 255;
      if (t[3] == 255) {
        ASSERT_EQ(std::memcmp(t, &opaque[i], 3), 0) << i / 4;
      }
      continue;
    }
    ++partial;
    // The shadow's colour must be stored pure, with its strength in alpha alone; colour already
    // mixed with the background would be blended twice when laid over it.
    ASSERT_EQ(std::memcmp(t, shadow, 3), 0) << i / 4;
    for (int c = 0; c < 3; ++c) {
      const double bg = static_cast<int>(background[2 - c] * 255);
      // Ordinary blending over the background. Blue 178 at alpha 153 over a background of 255
      // gives (178 * 153 + 255 * 102) / 255 = 208.8. The tolerance of 3 takes up the rounding of
      // alpha and colour.
      const double over = (t[c] * t[3] + bg * (255 - t[3])) / 255.0;
      ASSERT_NEAR(over, opaque[i + c], 3.0) << i / 4 << " channel " << c;
    }
  }
  // Both sorts of pixel must occur in number, or the loop could pass without having tested the
  // shadow or the text.
  EXPECT_GT(partial, 200u);
  EXPECT_GT(whole, 200u);
}

}  // namespace
}  // namespace engine_test
