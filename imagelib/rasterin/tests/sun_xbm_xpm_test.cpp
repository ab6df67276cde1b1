#include <gtest/gtest.h>

#include "reader_frame.h"
#include "sample_files.h"

namespace rasterin::testing {
namespace {

constexpr uint32_t W = 0xFFFFFF, K = 0x000000;

void RunTable(unsigned formatId, const std::vector<Case>& cases, uint32_t background = 0x00FFFFFF) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d = Decode(formatId, c.content, background);
    EXPECT_EQ(d.ok, c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    if (!c.pixels.empty()) {
      EXPECT_EQ(d.pixels, c.pixels);
    }
  }
}

std::string Grey(std::initializer_list<int> v) { return Bytes(v); }

TEST(SunRasterReader, DecodesDepthsMapsAndRuns) {
  const std::string bw = Bytes({0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00});
  std::vector<Case> cases = {
      {"runs", SunFile(5, 1, 8, 2, 0, "", Bytes({0x80, 3, 0x41, 0x80, 0, 0x42})), true, 5, 1,
       {0x414141, 0x414141, 0x414141, 0x414141, 0x808080}},
      {"runs span rows", SunFile(2, 2, 8, 2, 0, "", Bytes({0x80, 2, 7, 9})), true, 2, 2, {0x070707, 0x070707, 0x070707, 0x090909}},
      {"one bit with a white-black map", SunFile(8, 1, 1, 1, 1, bw, Bytes({0xF0, 0})), true, 8, 1,
       {K, K, K, K, W, W, W, W}},
      {"one bit without map is black on white", SunFile(8, 1, 1, 1, 0, "", Bytes({0x0F, 0})), true, 8, 1,
       {W, W, W, W, K, K, K, K}},
      {"four bits span the grey ramp", SunFile(3, 1, 4, 1, 0, "", Bytes({0x0F, 0x10})), true, 3, 1, {0, W, 0x111111}},
      {"eight bits, odd width rows are padded", SunFile(3, 2, 8, 1, 0, "", Grey({1, 2, 3, 0, 4, 5, 6, 0})), true, 3, 2,
       {0x010101, 0x020202, 0x030303, 0x040404, 0x050505, 0x060606}},
      {"map planes of 3 entries", SunFile(2, 1, 8, 1, 1, Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9}), Bytes({0, 2})), true, 2, 1,
       {0x010407, 0x030609}},
      {"24 bits are blue, green, red", SunFile(1, 1, 24, 1, 0, "", Bytes({0x10, 0x20, 0x30, 0})), true, 1, 1, {0x302010}},
      {"32 bits are pad, blue, green, red", SunFile(1, 1, 32, 1, 0, "", Bytes({0xEE, 0x10, 0x20, 0x30})), true, 1, 1,
       {0x302010}},
      {"other map types are skipped", SunFile(1, 1, 8, 1, 2, "abc", Bytes({5, 0})), true, 1, 1, {0x050505}},
      {"depth 16", SunFile(1, 1, 16, 1, 0, "", Bytes({1, 2})), false},
      {"zero height", SunFile(1, 0, 8, 1, 0, "", Bytes({1, 2})), false},
      {"huge size", SunFile(0x7FFFFFFF, 0x7FFFFFFF, 32, 2, 0, "", Bytes({0x80, 0xFF, 0})), false},
      {"raw data cut short", SunFile(4, 4, 8, 1, 0, "", Bytes({1, 2, 3, 4})), false},
      {"map past the end", SunFile(1, 1, 8, 1, 1, "", "") + "", false},
      {"wrong magic", "\x59\xA6\x6A\x96" + SunFile(1, 1, 8, 1, 0, "", Bytes({1, 0})).substr(4), false},
  };
  cases[14].content = Be32(0x59A66A95) + Be32(1) + Be32(1) + Be32(8) + Be32(2) + Be32(1) + Be32(1) + Be32(0xFFFFFF00);
  RunTable(kSunRaster, cases);
  std::string valid = SunFile(2, 1, 8, 1, 0, "", Bytes({1, 2}));
  for (size_t n = 0; n < 32; ++n) EXPECT_FALSE(Decode(kSunRaster, valid.substr(0, n)).ok) << n;
}

TEST(SunRasterReader, UnsupportedCompressionLeavesAMessage) {
  Decoded d = Decode(kSunRaster, SunFile(1, 1, 8, 3, 0, "", Bytes({1, 0})));
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.message, "RAS: Unsupported compression");
  glib::IMGInfo info(0);
  ASSERT_TRUE(Info(kSunRaster, SunFile(9, 4, 24, 1, 0, "", ""), info));
  EXPECT_EQ(info.m_width, 9);
  EXPECT_EQ(info.m_height, 4);
  EXPECT_EQ(info.m_bitsPerPixel, 24);
}

std::string Xbm(const std::string& defines, const std::string& declaration, const std::string& data) {
  return defines + declaration + " = {\n" + data + "};\n";
}

TEST(XbmReader, DecodesBothFormsAndMissingValues) {
  const std::string size10 = "#define icon_width 10\n#define icon_height 1\n";
  std::vector<Case> cases = {
      {"X11 form", Xbm(size10, "static unsigned char icon_bits[]", "0x01, 0x00"), true, 10, 1,
       {K, W, W, W, W, W, W, W, W, W}},
      {"plain char form, upper-case hex", Xbm(size10, "static char ICON_BITS[]", "0X80,0x02"), true, 10, 1,
       {W, W, W, W, W, W, W, K, W, K}},
      {"X10 form drops the padding byte",
       Xbm("#define a_width 20\n#define a_height 1\n", "static short a_bits[]", "0x0201, 0x0403"), true, 20, 1,
       [] {
         std::vector<uint32_t> p(20, W);
         p[0] = p[9] = p[16] = p[17] = K;
         return p;
       }()},
      {"other arrays only set the form",
       "#define b_width 8\n#define b_height 1\nstatic short b_mask[] = {\n0};\nstatic char b_bits[] = {\n0x03};\n", true, 8,
       1, {K, K, W, W, W, W, W, W}},
      {"missing values are black", Xbm("#define c_width 4\n#define c_height 2\n", "static char c_bits[]", "0x00,"),
       true, 4, 2, {W, W, W, W, K, K, K, K}},
      {"height before width", Xbm("#define d_height 1\n#define d_width 8\n", "static char d_bits[]", "0x00"), false},
      {"zero width", Xbm("#define e_width 0\n#define e_height 1\n", "static char e_bits[]", "0x00"), false},
      {"no declaration", "#define f_width 8\n#define f_height 1\n", false},
      {"name without prefix", "#define width 8\n#define height 1\nstatic char bits[] = {0};\n", false},
      {"over-long names", "#define " + std::string(9000, 'n') + "_width 8\n#define g_height 1\n", false},
      {"huge size", Xbm("#define h_width 60000\n#define h_height 60000\n", "static char h_bits[]", "0"), false},
  };
  RunTable(kXbm, cases);
  glib::IMGInfo info(0);
  ASSERT_TRUE(Info(kXbm, Xbm(size10, "static char icon_bits[]", "0"), info));
  EXPECT_EQ(info.m_width, 10);
  EXPECT_EQ(info.m_bitsPerPixel, 1);
}

std::string Xpm(const std::string& values, std::initializer_list<std::string> lines) {
  std::string out = "/* XPM */\nstatic char *x[] = {\n\"" + values + "\",\n";
  for (const auto& line : lines) out += "\"" + line + "\",\n";
  return out + "};\n";
}

TEST(XpmReader, DecodesColoursAndCodes) {
  std::vector<Case> cases = {
      {"colour forms",
       Xpm("7 1 7 1", {"a c #FF8040", "b c #FFFF80804040", "c c grey50", "d c None", "e c black", "f c white",
                       "g c tomato", "abcdefg"}),
       true, 7, 1, {0xFF8040, 0xFF8040, 0x7F7F7F, 0x332211, K, W, 0x060606}},
      {"other keys", Xpm("4 1 4 1", {"a g #123456", "b m white", "c s None", "d x #FFFFFF", "abcd"}), true, 4, 1,
       {0, W, 0x332211, K}},
      {"two characters per pixel", Xpm("2 2 2 2", {"aa c #010203", "ab c #040506", "aaab", "abaa"}), true, 2, 2,
       {0x010203, 0x040506, 0x040506, 0x010203}},
      {"undefined codes take the first colour", Xpm("2 1 2 1", {"a c #0000FF", "b c #00FF00", "bz"}), true, 2, 1,
       {0x00FF00, 0x0000FF}},
      {"short row line", Xpm("3 1 1 1", {"a c #0A0B0C", "a"}), true, 3, 1, {0x0A0B0C, 0x0A0B0C, 0x0A0B0C}},
      {"missing rows stay zero", Xpm("1 2 1 1", {"a c white", "a"}), true, 1, 2, {W, 0}},
      {"short hex colour", Xpm("1 1 1 1", {"a c #F", "a"}), true, 1, 1, {0xF00000}},
      {"no colours", Xpm("1 1 0 1", {"a"}), false},
      {"zero width", Xpm("0 1 1 1", {"a c white", ""}), false},
      {"three characters per pixel", Xpm("1 1 1 3", {"abc c white", "abc"}), false},
      {"no values line", "/* XPM */\n", false},
      {"first line without the marker", "/* XPN */\n\"1 1 1 1\",\n\"a c white\",\n\"a\"\n", false},
      {"huge size", Xpm("60000 60000 1 1", {"a c white"}), false},
  };
  RunTable(kXpm, cases, 0x00112233);
  glib::IMGInfo info(0);
  ASSERT_TRUE(Info(kXpm, Xpm("5 4 3 1", {}), info));
  EXPECT_EQ(info.m_width, 5);
  EXPECT_EQ(info.m_height, 4);
  EXPECT_EQ(info.m_bitsPerPixel, 3);
}

}  // namespace
}  // namespace rasterin::testing
