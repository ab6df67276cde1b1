#include <gtest/gtest.h>

#include <random>
#include <set>

#include "testsupport/gif_samples.h"
#include "gif_test_support.h"
#include "testsupport/child_run.h"

namespace {

using gifsamples::MakeGif;
using gifsamples::SampleFrame;
using giftest::DecodeBytes;

constexpr uint32_t kMark = 0x01000000;
const std::vector<uint32_t> kPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

TEST(GifDecoder, ComposesFramesWithDisposalAndTransparency) {
  SampleFrame base{0, 0, 3, 2, {0, 0, 0, 1, 1, 1}, 7, DISPOSE_DO_NOT};
  SampleFrame over{1, 0, 2, 2, {2, 3, 3, 2}, 9, DISPOSE_BACKGROUND, 3};
  SampleFrame after{0, 1, 1, 1, {2}, 5, DISPOSE_DO_NOT};
  auto r = DecodeBytes(MakeGif(3, 2, kPalette, {base, over, after}));
  ASSERT_TRUE(r.ok) << r.message;
  ASSERT_EQ(r.pages.size(), 3u);
  EXPECT_EQ(r.pages[0], (giftest::Page{3, 2, 7, {0xFF0000, 0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00, 0x00FF00}}));
  EXPECT_EQ(r.pages[1].pixels, (std::vector<uint32_t>{0xFF0000, 0x0000FF, 0xFF0000, 0x00FF00, 0x00FF00, 0x0000FF}));
  EXPECT_EQ(r.pages[1].delay, 9);
  // The second frame's rectangle was cleared to the (transparent) background.
  const uint32_t bg = 0xFFFFFF | kMark;
  EXPECT_EQ(r.pages[2].pixels, (std::vector<uint32_t>{0xFF0000, bg, bg, 0x0000FF, bg, bg}));
}

TEST(GifDecoder, InterlacedFramesAndOutOfRangeIndices) {
  SampleFrame interlaced{0, 0, 1, 5, {0, 1, 2, 3, 0}, 0, DISPOSAL_UNSPECIFIED, NO_TRANSPARENT_COLOR, true};
  auto r = DecodeBytes(MakeGif(1, 5, kPalette, {interlaced}));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.pages[0].pixels, (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFF0000}));
  // Indices past a two-entry table take its first colour.
  SampleFrame wild{0, 0, 2, 1, {1, 200}};
  r = DecodeBytes(MakeGif(2, 1, {0x111111, 0x222222}, {wild}));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.pages[0].pixels, (std::vector<uint32_t>{0x222222, 0x111111}));
}

TEST(GifDecoder, RefusesDamagedFilesWithoutLeavingPages) {
  const std::string valid = MakeGif(4, 4, kPalette, {SampleFrame{0, 0, 4, 4, std::vector<uint8_t>(16, 1), 3}});
  for (size_t n = 0; n + 1 < valid.size(); ++n) {
    auto r = DecodeBytes(valid.substr(0, n));
    EXPECT_FALSE(r.ok) << n;
    EXPECT_TRUE(r.pages.empty());
    EXPECT_FALSE(r.message.empty());
  }
  std::string huge = valid;
  huge[6] = huge[7] = huge[8] = huge[9] = static_cast<char>(0xFF);  // 65535 x 65535 screen
  EXPECT_FALSE(DecodeBytes(huge).ok);
  EXPECT_FALSE(DecodeBytes("GIF89a").ok);
}

// A large screen costs the pages it yields, not canvases besides them; files without
// bytes or frames are refused with a message.
TEST(GifDecoder, LargeScreensCostOnlyTheirPages) {
  const std::string tiny = MakeGif(8192, 8192, kPalette, {SampleFrame{0, 0, 1, 1, {1}, 4}});
  ASSERT_LT(tiny.size(), 64u);
  auto run = testsupport::RunInChild([&] {
    glib::ImageDataExchange x;
    x.m_formatId = glib::kGifFormatId;
    x.m_allocPixels = &glib::AllocExchangePixels;
    x.m_background = 0x000000FF;
    if (!vxgif::DecodeGif(std::vector<uint8_t>(tiny.begin(), tiny.end()), &x) || x.m_pages.GetCount() != 1) return 1;
    const auto& page = x.m_pages[0];
    bool right = page.width == 8192 && page.height == 8192 && giftest::Value(page.pixels[0]) == 0x00FF00 &&
                 giftest::Value(page.pixels[size_t(8192) * 8192 - 1]) == (0xFF0000 | kMark);
    glib::FreePixels(page.pixels);
    return right ? 0 : 2;
  });
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.exitCode, 0);
  const long pageKb = 8192L * 8192 * 4 / 1024;
  EXPECT_LT(run.peakGrowthKb, pageKb + 64 * 1024);

  for (const std::string& bytes : {std::string(), MakeGif(4, 4, kPalette, {})}) {
    auto r = DecodeBytes(bytes);
    EXPECT_FALSE(r.ok) << bytes.size();
    EXPECT_TRUE(r.pages.empty());
    EXPECT_FALSE(r.message.empty());
  }
}

TEST(GifDecoder, SurvivesMutation) {
  const std::vector<std::string> seeds = {
      MakeGif(3, 2, kPalette, {SampleFrame{0, 0, 3, 2, {0, 1, 2, 3, 2, 1}, 7, DISPOSE_PREVIOUS},
                               SampleFrame{1, 1, 2, 1, {3, 3}, 2, DISPOSE_BACKGROUND, 3}}),
      MakeGif(2, 5, kPalette, {SampleFrame{0, 0, 2, 5, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}, 0, 0, -1, true}})};
  std::mt19937 rng(7321);
  for (int i = 0; i < 600; ++i) {
    std::string s = seeds[size_t(i) % seeds.size()];
    for (int e = 0; e < 1 + i % 3; ++e) {
      size_t at = rng() % s.size();
      switch (rng() % 3) {
        case 0: s[at] = static_cast<char>(rng()); break;
        case 1: s.resize(at); break;
        default: s.insert(at, 1, static_cast<char>(rng())); break;
      }
      if (s.empty()) break;
    }
    auto r = DecodeBytes(s);
    for (const auto& page : r.pages) ASSERT_EQ(page.pixels.size(), size_t(page.width) * page.height);
  }
}

// Pages filled from a palette of n colours.
glib::ImageDataExchange::Page MakePage(int w, int h, const std::vector<uint32_t>& colours, unsigned seed, int delay) {
  std::mt19937 rng(seed);
  glib::ImageDataExchange::Page page;
  page.pixels = glib::AllocExchangePixels(w * h);
  page.ownsPixels = 1;
  page.width = w;
  page.height = h;
  page.delay = delay;
  for (int i = 0; i < w * h; ++i) page.pixels[i] = glib::PixelFromRgb(colours[rng() % colours.size()]);
  return page;
}

std::vector<uint32_t> Colours(size_t n) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < n; ++i) out.push_back(static_cast<uint32_t>((i * 2654435761u) & 0xFFFFFF));
  return out;
}

TEST(GifEncoder, ExactPalettesRoundTripAtEveryColourCount) {
  for (size_t n : {2u, 5u, 16u, 100u, 256u}) {
    SCOPED_TRACE(n);
    glib::ImageDataExchange x;
    x.m_pages.Add(MakePage(20, 10, Colours(n), 1, 4));
    x.m_pages.Add(MakePage(20, 10, Colours(n), 2, 6));
    for (bool optimise : {false, true}) {
      std::string bytes, error;
      ASSERT_TRUE(vxgif::EncodeGif(x, {static_cast<int>(n), optimise}, bytes, error)) << error;
      auto r = DecodeBytes(bytes);
      ASSERT_TRUE(r.ok) << r.message;
      ASSERT_EQ(r.pages.size(), 2u);
      for (unsigned p = 0; p < 2; ++p) {
        EXPECT_EQ(r.pages[p].delay, x.m_pages[p].delay);
        for (int i = 0; i < 200; ++i) ASSERT_EQ(r.pages[p].pixels[i], glib::RgbFromPixel(x.m_pages[p].pixels[i]));
      }
    }
  }
}

TEST(GifEncoder, FramesThatFitAloneKeepTheirColoursInLocalTables) {
  std::vector<uint32_t> first = Colours(200), second;
  for (uint32_t c : first) second.push_back(c ^ 0x808080);
  glib::ImageDataExchange x;
  x.m_pages.Add(MakePage(30, 20, first, 3, 5));
  x.m_pages.Add(MakePage(30, 20, second, 4, 5));
  x.m_pages.Add(MakePage(30, 20, first, 5, 5));  // back to the shared table after a local one
  std::string bytes, error;
  ASSERT_TRUE(vxgif::EncodeGif(x, {256, true}, bytes, error)) << error;
  auto r = DecodeBytes(bytes);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.pages.size(), 3u);
  for (unsigned p = 0; p < 3; ++p)
    for (int i = 0; i < 600; ++i) ASSERT_EQ(r.pages[p].pixels[i], glib::RgbFromPixel(x.m_pages[p].pixels[i]));
}

// A band moving over a still background, every colour of the table in use in every frame:
// the optimised file needs a transparent index past the table's end.
TEST(GifEncoder, OptimisedAnimationsDecodeEqualAndSmaller) {
  for (int colours : {32, 256}) {
    SCOPED_TRACE(colours);
    const std::vector<uint32_t> table = Colours(colours);
    glib::ImageDataExchange x;
    const int w = 160, h = 60;
    for (int f = 0; f < 8; ++f) {
      glib::ImageDataExchange::Page page;
      page.pixels = glib::AllocExchangePixels(w * h);
      page.ownsPixels = 1;
      page.width = w;
      page.height = h;
      page.delay = 3 + f;
      for (int y = 0; y < h; ++y)
        for (int x0 = 0; x0 < w; ++x0) {
          const bool band = x0 >= f * 6 && x0 < f * 6 + 24;
          const int index = band ? (x0 + y) % colours : (x0 / 8 + y / 8 + y * x0) % colours;
          page.pixels[y * w + x0] = glib::PixelFromRgb(table[index]);
        }
      x.m_pages.Add(std::move(page));
    }
    std::string plain, optimised, error;
    ASSERT_TRUE(vxgif::EncodeGif(x, {256, false}, plain, error)) << error;
    ASSERT_TRUE(vxgif::EncodeGif(x, {256, true}, optimised, error)) << error;
    EXPECT_LT(optimised.size() * 2, plain.size());
    auto r = DecodeBytes(optimised);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(r.pages.size(), 8u);
    for (unsigned p = 0; p < 8; ++p) {
      EXPECT_EQ(r.pages[p].delay, x.m_pages[p].delay);
      for (int i = 0; i < w * h; ++i) ASSERT_EQ(r.pages[p].pixels[i], glib::RgbFromPixel(x.m_pages[p].pixels[i])) << p;
    }
  }
}

TEST(GifEncoder, ReducesToTheColoursAsked) {
  glib::ImageDataExchange x;
  glib::ImageDataExchange::Page page;
  page.pixels = glib::AllocExchangePixels(64 * 64);
  page.ownsPixels = 1;
  page.width = page.height = 64;
  for (int i = 0; i < 64 * 64; ++i) page.pixels[i] = glib::RGB32{uint8_t(i % 64 * 4), uint8_t(i / 64 * 4), 128, 0};
  x.m_pages.Add(std::move(page));
  for (int colours : {1, 2, 16, 64}) {
    std::string bytes, error;
    ASSERT_TRUE(vxgif::EncodeGif(x, {colours, true}, bytes, error));
    auto r = DecodeBytes(bytes);
    ASSERT_TRUE(r.ok);
    std::set<uint32_t> used(r.pages[0].pixels.begin(), r.pages[0].pixels.end());
    EXPECT_LE(used.size(), size_t(colours));
    // A median cut of a smooth ramp stays within about half a box of the original.
    double error2 = 0;
    for (int i = 0; i < 64 * 64; ++i) {
      int db = int(r.pages[0].pixels[i] & 0xFF) - x.m_pages[0].pixels[i].blue;
      int dg = int(r.pages[0].pixels[i] >> 8 & 0xFF) - x.m_pages[0].pixels[i].green;
      error2 += db * db + dg * dg;
    }
    double rms = std::sqrt(error2 / (64 * 64));
    if (colours >= 16) {
      EXPECT_LT(rms, 128.0 / std::sqrt(double(colours)) + 2) << colours;
    }
  }
}

TEST(GifEncoder, KeepsTransparencyAndRefusesBadRequests) {
  glib::ImageDataExchange x;
  x.m_pages.Add(MakePage(4, 1, {0x102030}, 1, 0));
  x.m_pages[0].pixels[2].reserved = glib::kTransparentMark;
  std::string bytes, error;
  ASSERT_TRUE(vxgif::EncodeGif(x, {2, true}, bytes, error));
  auto r = DecodeBytes(bytes, 0x00FFFFFF);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.pages[0].pixels, (std::vector<uint32_t>{0x102030, 0x102030, 0xFFFFFF | kMark, 0x102030}));
  for (int colours : {0, -3, 257}) {
    std::string out;
    EXPECT_FALSE(vxgif::EncodeGif(x, {colours, true}, out, error));
    EXPECT_FALSE(error.empty());
  }
  glib::ImageDataExchange empty;
  EXPECT_FALSE(vxgif::EncodeGif(empty, {256, true}, bytes, error));
}

}  // namespace
