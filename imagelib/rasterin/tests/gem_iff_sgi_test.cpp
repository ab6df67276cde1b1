#include <gtest/gtest.h>

#include "reader_frame.h"
#include "sample_files.h"

namespace rasterin::testing {
namespace {

constexpr uint32_t W = 0xFFFFFF, K = 0x000000;

std::vector<uint32_t> Repeat(std::vector<uint32_t> part, int times) {
  std::vector<uint32_t> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), part.begin(), part.end());
  return out;
}

void RunTable(unsigned formatId, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d = Decode(formatId, c.content);
    EXPECT_EQ(d.ok, c.ok);
    EXPECT_EQ(d.pages, c.ok ? 1u : 0u);
    if (!c.ok) continue;
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    if (!c.pixels.empty()) {
      EXPECT_EQ(d.pixels, c.pixels);
    }
  }
}

// Every cut inside the header must fail cleanly.
void ExpectHeaderCutsFail(unsigned formatId, const std::string& valid, size_t headerSize) {
  for (size_t n = 0; n < headerSize; ++n) EXPECT_FALSE(Decode(formatId, valid.substr(0, n)).ok) << "cut at " << n;
}

TEST(GemImgReader, DecodesRunsPlanesAndReplication) {
  std::vector<uint32_t> half = Repeat({K}, 8);
  half.resize(16, W);
  const std::string replicated = Bytes({0, 0, 0xFF, 2, 0x80, 2, 0xFF, 0});
  std::vector<Case> cases = {
      {"vertical replication", GemFile(1, 16, 2, replicated), true, 16, 2, Repeat(half, 2)},
      {"three planes", GemFile(3, 8, 1, Bytes({0x80, 3, 0, 0, 0})), false},
      {"version 2", GemFile(1, 8, 1, Bytes({0x80, 1, 0}), 1, 2), false},
      {"four planes", GemFile(4, 8, 1, Bytes({0x80, 4, 0xA0, 0x20, 0x20, 0x60})), true, 8, 1,
       {0xFF0000, 0x555555, K, W, W, W, W, W}},
      {"eight planes", GemFile(8, 1, 3, Bytes({0x80, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 8, 0x80, 0, 0, 0, 0, 0, 0, 0,
                                             0x80, 8, 0, 0x80, 0, 0, 0, 0, 0, 0})),
       true, 1, 3, {W, 0x7F7F7F, 0xBFBFBF}},
      {"solid and pattern runs", GemFile(1, 24, 1, Bytes({0x81, 0, 2, 0x0F})), true, 24, 1,
       [] {
         std::vector<uint32_t> p = Repeat({K}, 8);
         for (int i = 0; i < 2; ++i) {
           auto nibble = Repeat({W}, 4);
           p.insert(p.end(), nibble.begin(), nibble.end());
           auto dark = Repeat({K}, 4);
           p.insert(p.end(), dark.begin(), dark.end());
         }
         return p;
       }()},
      {"run past the line is cut", GemFile(1, 8, 2, Bytes({0xFF, 0x80, 1, 0})), true, 8, 2,
       Repeat({K, K, K, K, K, K, K, K, W, W, W, W, W, W, W, W}, 1)},
      {"file ends early: rows past it stay zero", GemFile(1, 8, 3, Bytes({0x80, 1, 0})), true, 8, 3,
       [] {
         std::vector<uint32_t> p = Repeat({W}, 16);
         p.resize(24, K);
         return p;
       }()},
      {"zero width", GemFile(1, 0, 2, Bytes({0x80, 1, 0})), false},
      {"zero height", GemFile(1, 8, 0, Bytes({0x80, 1, 0})), false},
      {"huge size", GemFile(1, 65535, 65535, ""), false},
  };
  std::string shortHeader = GemFile(1, 8, 1, Bytes({0x80, 1, 0}));
  shortHeader[3] = 4;  // header of 4 words
  cases.push_back({"header shorter than itself", shortHeader, false});
  RunTable(kGemImg, cases);
  ExpectHeaderCutsFail(kGemImg, GemFile(1, 16, 2, replicated), 16);
}

TEST(GemImgReader, Information) {
  glib::IMGInfo info(0);
  std::string file = GemFile(4, 30, 20, "");
  ASSERT_TRUE(Info(kGemImg, file, info));
  EXPECT_EQ(info.m_formatId, kGemImg);
  EXPECT_EQ(info.m_width, 30);
  EXPECT_EQ(info.m_height, 20);
  EXPECT_EQ(info.m_bitsPerPixel, 4);
  EXPECT_EQ(info.m_fileLength, 16);
}

// Planar ILBM rows from pixel values.
std::string IlbmRows(const std::vector<std::vector<uint32_t>>& rows, unsigned planes) {
  size_t width = rows[0].size(), planeRow = ((width + 15) / 8) & ~size_t(1);
  std::string out;
  for (const auto& values : rows) {
    std::string row(planeRow * planes, '\0');
    for (size_t x = 0; x < width; ++x)
      for (unsigned k = 0; k < planes; ++k)
        if (values[x] >> k & 1) row[k * planeRow + x / 8] = static_cast<char>(row[k * planeRow + x / 8] | (0x80 >> (x % 8)));
    out += row;
  }
  return out;
}

TEST(IffReader, DecodesIlbmAndPbm) {
  std::vector<uint32_t> values, greys;
  for (uint32_t x = 0; x < 16; ++x) {
    values.push_back(2 * x);
    greys.push_back(2 * x * 8 * 0x010101);
  }
  const std::string cmap = Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
  const std::string crossed = IlbmRows({{0, 1, 2, 3}}, 2);
  std::vector<Case> cases = {
      {"five planes of greys", IffFile("ILBM", IffChunk("BMHD", Bmhd(16, 1, 5, 0)) + IffChunk("BODY", IlbmRows({values}, 5))),
       true, 16, 1, greys},
      {"odd annotation before BODY",
       IffFile("ILBM", IffChunk("BMHD", Bmhd(4, 1, 2, 0)) + IffChunk("CMAP", cmap) + IffChunk("ANNO", "odd") +
                           IffChunk("BODY", crossed)),
       true, 4, 1, {0xFF0000, 0x00FF00, 0x0000FF, W}},
      {"24 planes", IffFile("ILBM", IffChunk("BMHD", Bmhd(1, 1, 24, 0)) + IffChunk("BODY", IlbmRows({{0xFF}}, 24))), true, 1, 1,
       {0xFF0000}},
      {"PBM ByteRun1", IffFile("PBM ", IffChunk("BMHD", Bmhd(5, 1, 8, 1)) + IffChunk("BODY", Bytes({0xFE, 0x41, 0x80, 0x01, 0x42, 0x43}))),
       true, 5, 1, {0x414141, 0x414141, 0x414141, 0x424242, 0x434343}},
      {"PBM runs span rows", IffFile("PBM ", IffChunk("BMHD", Bmhd(2, 2, 8, 1)) + IffChunk("BODY", Bytes({0xFE, 0x10, 0x00, 0x20}))),
       true, 2, 2, {0x101010, 0x101010, 0x101010, 0x202020}},
      {"PBM 24 bits", IffFile("PBM ", IffChunk("BMHD", Bmhd(2, 1, 24, 0)) + IffChunk("BODY", Bytes({1, 2, 3, 4, 5, 6}))),
       true, 2, 1, {0x010203, 0x040506}},
      {"not a FORM", "FORX" + IffFile("ILBM", "").substr(4), false},
      {"no BODY", IffFile("ILBM", IffChunk("BMHD", Bmhd(4, 1, 2, 0))), false},
      {"BODY before BMHD", IffFile("ILBM", IffChunk("BODY", crossed) + IffChunk("BMHD", Bmhd(4, 1, 2, 0))), false},
      {"header chunk shorter than BMHD", IffFile("ILBM", "BMHD" + Be32(4) + Bmhd(4, 1, 2, 0) + IffChunk("BODY", crossed)), false},
      {"chunk length past the end", IffFile("ILBM", IffChunk("BMHD", Bmhd(4, 1, 2, 0)) + "ANNO" + Be32(0xFFFFFFF0) + "x"), false},
      {"twelve planes", IffFile("ILBM", IffChunk("BMHD", Bmhd(4, 1, 12, 0)) + IffChunk("BODY", std::string(24, '\0'))), false},
      {"body cut short", IffFile("ILBM", IffChunk("BMHD", Bmhd(16, 4, 5, 0)) + IffChunk("BODY", IlbmRows({values}, 5))), false},
      {"huge size, tiny compressed body",
       IffFile("PBM ", IffChunk("BMHD", Bmhd(65535, 65535, 8, 1)) + IffChunk("BODY", Bytes({0x81, 0}))), false},
      {"zero width", IffFile("PBM ", IffChunk("BMHD", Bmhd(0, 1, 8, 0)) + IffChunk("BODY", "ab")), false},
  };
  RunTable(kIff, cases);
  ExpectHeaderCutsFail(kIff, cases[0].content, 40);
}

TEST(IffReader, InformationSkipsToTheFormHeader) {
  glib::IMGInfo info(0);
  ASSERT_TRUE(Info(kIff, IffFile("ILBM", IffChunk("BMHD", Bmhd(40, 30, 5, 0))), info));
  EXPECT_EQ(info.m_formatId, kIff);
  EXPECT_EQ(info.m_width, 40);
  EXPECT_EQ(info.m_height, 30);
  EXPECT_EQ(info.m_bitsPerPixel, 5);
  EXPECT_FALSE(Info(kIff, "FORM" + Be32(4), info));
}

TEST(SgiReader, DecodesVerbatimAndRunLengthRows) {
  // Verbatim rows: channel planes one after another, each from the bottom row up.
  const std::string rgb = SgiHeader(0, 1, 2, 2, 3) + Bytes({255, 255, 0, 0}) + Bytes({0, 0, 0, 0}) + Bytes({0, 0, 255, 255});
  const std::string grey = SgiHeader(0, 1, 2, 2, 1) + Bytes({1, 2, 3, 4});
  // Run-length rows: offsets then lengths, then the runs.
  auto rle = [](const std::string& row0, const std::string& row1, uint32_t start1 = 0) {
    uint32_t base = 512 + 16;
    return SgiHeader(1, 1, 2, 2, 1) + Be32(base) + Be32(start1 ? start1 : base + uint32_t(row0.size())) +
           Be32(uint32_t(row0.size())) + Be32(uint32_t(row1.size())) + row0 + row1;
  };
  std::string wrongMagic = grey;
  wrongMagic[1] = static_cast<char>(0xDB);
  std::vector<Case> cases = {
      {"rgb, first file row at the bottom", rgb, true, 2, 2, {0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000}},
      {"grey", grey, true, 2, 2, {0x030303, 0x040404, 0x010101, 0x020202}},
      {"wrong magic", wrongMagic, false},
      {"runs", rle(Bytes({0x82, 0x10, 0x20, 0}), Bytes({0x02, 0x30, 0})), true, 2, 2,
       {0x303030, 0x303030, 0x101010, 0x202020}},
      {"run past the row is cut", rle(Bytes({0x7F, 0x55, 0}), Bytes({0x85, 1, 2, 3, 4, 5, 0})), true, 2, 2,
       {0x010101, 0x020202, 0x555555, 0x555555}},
      {"copy run past the data", rle(Bytes({0x82, 0x10}), Bytes({0x02})), true, 2, 2, {0, 0, 0x101010, 0}},
      {"offset past the end leaves the row zero", rle(Bytes({0x02, 0x40, 0}), Bytes({0x02, 0x50, 0}), 0x7FFFFFF0), true, 2,
       2, {0, 0, 0x404040, 0x404040}},
      {"sixteen-bit samples keep the high byte", SgiHeader(0, 2, 2, 1, 1) + Bytes({0xAB, 0xCD, 0x12, 0x34}), true, 2, 1,
       {0xABABAB, 0x121212}},
      {"rows missing from the file stay zero", SgiHeader(0, 1, 2, 2, 1) + Bytes({1, 2}), true, 2, 2, {0, 0, 0x010101, 0x020202}},
      {"a header alone gives a page of zeros", SgiHeader(0, 1, 3, 2, 3), true, 3, 2, std::vector<uint32_t>(6, 0)},
      {"five channels", SgiHeader(0, 1, 1, 1, 5) + std::string(5, 'x'), false},
      {"no channels", SgiHeader(0, 1, 1, 1, 0), false},
      {"three bytes per sample", SgiHeader(0, 3, 1, 1, 1) + "xyz", false},
      {"tables past the end", SgiHeader(1, 1, 4000, 4000, 4), false},
      {"zero width", SgiHeader(0, 1, 0, 2, 1), false},
  };
  RunTable(kSgi, cases);
  ExpectHeaderCutsFail(kSgi, grey, 512);
}

TEST(SgiReader, Information) {
  glib::IMGInfo info(0);
  ASSERT_TRUE(Info(kSgi, SgiHeader(0, 1, 7, 5, 3), info));
  EXPECT_EQ(info.m_formatId, kSgi);
  EXPECT_EQ(info.m_width, 7);
  EXPECT_EQ(info.m_height, 5);
  EXPECT_EQ(info.m_bitsPerPixel, 24);
  EXPECT_FALSE(Info(kSgi, SgiHeader(0, 1, 7, 5, 3, 0x1DB), info));
}

}  // namespace
}  // namespace rasterin::testing
