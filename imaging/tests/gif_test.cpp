// GIF writing checked by decoding with giflib (and gifsicle where installed): palette size,
// frames as shown after disposal, delays, loop extension, transparency.
#include "imaging/gif.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "imaging/image.h"
#include "testsupport/temp_dir.h"

namespace {

using imaging::GifFrame;

// A gradient with many colours, a moving square and, optionally, a transparent band.
GifFrame MakeFrame(int w, int h, int step, bool band) {
  GifFrame f{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4), 7};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &f.bgra[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x * 255 / w);
      p[1] = static_cast<uint8_t>(y * 255 / h);
      p[2] = static_cast<uint8_t>((x ^ y) * 4);
      p[3] = 255;
      if (x >= 4 + step * 3 && x < 12 + step * 3 && y >= 8 && y < 16) p[0] = p[1] = p[2] = 250;
      if (band && y < 4 + step) p[3] = 0;
    }
  }
  return f;
}

struct Decoded {
  int colours = 0;
  bool loop = false;
  int loopCount = -1;
  std::vector<int> delays;
  std::vector<std::vector<uint8_t>> frames;  // BGRA as shown, alpha 0 where transparent
};

// The frames a viewer shows: each drawn over the last, disposal applied after it.
Decoded Decode(const std::string& path) {
  Decoded d;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  EXPECT_TRUE(gif);
  if (!gif) return d;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK);
  d.colours = gif->SColorMap ? gif->SColorMap->ColorCount : 0;
  std::vector<uint8_t> screen(static_cast<size_t>(gif->SWidth) * gif->SHeight * 4, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = image.ExtensionBlocks[e];
      if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 && !std::memcmp(b.Bytes, "NETSCAPE2.0", 11)) {
        d.loop = true;
        const ExtensionBlock& c = image.ExtensionBlocks[e + 1];
        d.loopCount = c.Bytes[1] | (c.Bytes[2] << 8);
      }
    }
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    DGifSavedExtensionToGCB(gif, i, &gcb);
    d.delays.push_back(gcb.DelayTime);
    const GifImageDesc& r = image.ImageDesc;
    const ColorMapObject* map = r.ColorMap ? r.ColorMap : gif->SColorMap;
    for (int y = 0; y < r.Height; ++y) {
      for (int x = 0; x < r.Width; ++x) {
        const int index = image.RasterBits[y * r.Width + x];
        if (index == gcb.TransparentColor) continue;
        uint8_t* p = &screen[(static_cast<size_t>(r.Top + y) * gif->SWidth + r.Left + x) * 4];
        const GifColorType& c = map->Colors[index];
        p[0] = c.Blue, p[1] = c.Green, p[2] = c.Red, p[3] = 255;
      }
    }
    d.frames.push_back(screen);
    if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
      for (int y = 0; y < r.Height; ++y) {
        for (int x = 0; x < r.Width; ++x) {
          std::fill_n(&screen[(static_cast<size_t>(r.Top + y) * gif->SWidth + r.Left + x) * 4], 4, 0);
        }
      }
    }
  }
  DGifCloseFile(gif, &error);
  return d;
}

// The frames as the writer must show them: quantised with the same palette, transparent kept.
std::vector<std::vector<uint8_t>> Expected(std::vector<GifFrame> frames, int colours, bool reserve) {
  imaging::Palette palette;
  std::vector<std::vector<uint8_t>> indices;
  EXPECT_TRUE(imaging::QuantizeFrames(frames, colours, reserve, palette, indices));
  imaging::MapToPalette(frames, palette, indices);
  std::vector<std::vector<uint8_t>> out;
  for (GifFrame& f : frames) {
    for (size_t i = 0; i < f.bgra.size(); i += 4) {
      if (!f.bgra[i + 3]) std::fill_n(&f.bgra[i], 4, 0);
    }
    out.push_back(f.bgra);
  }
  return out;
}

TEST(Gif, PaletteBoundAndFramesAsShownForEachColourCountAndOption) {
  testsupport::TempDir dir;
  struct Case {
    int colours;
    bool optimise, loop, band;
  } const cases[] = {{2, false, false, false}, {16, true, true, false}, {196, true, true, true},
                     {256, false, true, true}, {256, true, false, true}};
  for (const Case& c : cases) {
    std::vector<GifFrame> frames;
    for (int k = 0; k < 4; ++k) frames.push_back(MakeFrame(40, 30, k, c.band));
    frames[1] = frames[0];  // an unchanged frame still counts
    imaging::GifOptions options;
    options.colours = c.colours;
    options.loop = c.loop ? 0 : -1;
    options.optimise = c.optimise;
    const std::string path = (dir / ("a" + std::to_string(c.colours) + ".gif")).string();
    ASSERT_TRUE(imaging::WriteGif(path.c_str(), frames, options)) << imaging::LastError();
    const Decoded d = Decode(path);
    SCOPED_TRACE(c.colours);
    ASSERT_EQ(d.frames.size(), 4u);
    EXPECT_EQ(d.loop, c.loop);
    if (c.loop) {
      EXPECT_EQ(d.loopCount, 0);
    }
    EXPECT_EQ(d.delays, std::vector<int>(4, 7));
    std::set<uint32_t> used;
    const bool reserve = c.band || c.optimise;
    const auto expected = Expected(frames, c.colours, reserve);
    for (size_t k = 0; k < 4; ++k) {
      for (size_t i = 0; i < d.frames[k].size(); i += 4) {
        ASSERT_EQ(std::memcmp(&d.frames[k][i], &expected[k][i], 4), 0) << "frame " << k << " pixel " << i / 4;
        if (d.frames[k][i + 3]) used.insert(d.frames[k][i] | d.frames[k][i + 1] << 8 | d.frames[k][i + 2] << 16);
      }
    }
    EXPECT_LE(used.size() + (reserve ? 1u : 0u), static_cast<size_t>(c.colours));
    EXPECT_GT(used.size(), static_cast<size_t>(c.colours) / 2);  // the gradient fills the palette
  }
}

TEST(Gif, FewColoursStayExactAndOptimisedFramesAreSmaller) {
  testsupport::TempDir dir;
  std::vector<GifFrame> frames;
  for (int k = 0; k < 5; ++k) {
    GifFrame f{64, 64, std::vector<uint8_t>(64 * 64 * 4, 255), 10};
    for (int y = 20; y < 30; ++y) {
      for (int x = k * 8; x < k * 8 + 10; ++x) {
        uint8_t* p = &f.bgra[(static_cast<size_t>(y) * 64 + x) * 4];
        p[0] = 40, p[1] = 80, p[2] = 200;
      }
    }
    frames.push_back(f);
  }
  imaging::GifOptions plain, optimised;
  optimised.optimise = true;
  const std::string a = (dir / "plain.gif").string(), b = (dir / "optimised.gif").string();
  ASSERT_TRUE(imaging::WriteGif(a.c_str(), frames, plain));
  ASSERT_TRUE(imaging::WriteGif(b.c_str(), frames, optimised));
  const Decoded da = Decode(a), db = Decode(b);
  ASSERT_EQ(da.frames.size(), 5u);
  ASSERT_EQ(db.frames.size(), 5u);
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(da.frames[k], frames[k].bgra) << k;  // two colours: no loss
    EXPECT_EQ(db.frames[k], frames[k].bgra) << k;
  }
  EXPECT_LT(std::filesystem::file_size(b), std::filesystem::file_size(a));

  // Read back, the optimised file's later frames are sub-frames; coalesced they are whole
  // again, the same as giflib shows them.
  imaging::Image* read = imaging::ReadImage(b.c_str());
  ASSERT_NE(read, nullptr);
  EXPECT_LT(imaging::Columns(imaging::NextFrame(read)), 64);
  imaging::Image* whole = imaging::CoalesceFrames(read);
  ASSERT_NE(whole, nullptr);
  ASSERT_EQ(imaging::FrameCount(whole), 5u);
  size_t k = 0;
  for (const imaging::Image* f = whole; f; f = imaging::NextFrame(f), ++k) {
    ASSERT_EQ(imaging::Columns(f), 64);
    ASSERT_EQ(imaging::Rows(f), 64);
    EXPECT_EQ(imaging::Delay(f), 10);
    std::vector<uint8_t> bgra(64 * 64 * 4);
    ASSERT_TRUE(imaging::ExportPixels(f, 0, 0, 64, 64, "BGRA", bgra.data()));
    EXPECT_EQ(bgra, db.frames[k]) << k;
  }
  imaging::DestroyImages(whole);
  imaging::DestroyImages(read);
  EXPECT_EQ(imaging::CoalesceFrames(nullptr), nullptr);
}

TEST(Gif, GifsicleReadsCountDelaysAndLoop) {
  if (std::system("gifsicle --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "gifsicle is not installed";
  testsupport::TempDir dir;
  std::vector<GifFrame> frames;
  for (int k = 0; k < 3; ++k) frames.push_back(MakeFrame(20, 20, k, false));
  for (const bool loop : {true, false}) {
    imaging::GifOptions options;
    options.loop = loop ? 0 : -1;
    const std::string path = (dir / "g.gif").string(), info = (dir / "info.txt").string();
    ASSERT_TRUE(imaging::WriteGif(path.c_str(), frames, options));
    ASSERT_EQ(std::system(("gifsicle --info '" + path + "' > '" + info + "'").c_str()), 0);
    std::string text;
    FILE* f = std::fopen(info.c_str(), "r");
    ASSERT_TRUE(f);
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    std::fclose(f);
    EXPECT_NE(text.find("3 images"), std::string::npos) << text;
    EXPECT_EQ(text.find("loop forever") != std::string::npos, loop) << text;
    EXPECT_NE(text.find("delay 0.07s"), std::string::npos) << text;
  }
}

TEST(Gif, BadFramesAreRefused) {
  testsupport::TempDir dir;
  const std::string path = (dir / "x.gif").string();
  EXPECT_FALSE(imaging::WriteGif(path.c_str(), {}, {}));
  std::vector<GifFrame> frames{MakeFrame(10, 10, 0, false), MakeFrame(12, 10, 0, false)};
  EXPECT_FALSE(imaging::WriteGif(path.c_str(), frames, {}));
  frames[1].bgra.resize(3);
  frames[1].width = 10;
  EXPECT_FALSE(imaging::WriteGif(path.c_str(), frames, {}));
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
