// Bounded mutation of valid files for every reader, with a fixed seed: nothing may crash,
// leak or read outside its buffers (the sanitizers watch), and a success is one whole page.
#include <gtest/gtest.h>

#include <random>

#include "reader_frame.h"
#include "sample_files.h"

namespace rasterin::testing {
namespace {

std::string Mutate(std::string s, std::mt19937& rng) {
  auto pick = [&](size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : 0; };
  int edits = 1 + static_cast<int>(pick(4));
  for (int e = 0; e < edits && !s.empty(); ++e) {
    size_t at = pick(s.size());
    switch (pick(6)) {
      case 0: s[at] = static_cast<char>(s[at] ^ (1 << pick(8))); break;
      case 1: s[at] = static_cast<char>(pick(256)); break;
      case 2: s[at] = static_cast<char>(pick(2) ? 0xFF : 0x00); break;
      case 3: s.resize(at); break;
      case 4: s.insert(at, s.substr(pick(s.size()), 1 + pick(16))); break;
      default: s.erase(at, 1 + pick(8)); break;
    }
  }
  return s;
}

void Fuzz(unsigned formatId, const std::vector<std::string>& seeds, int rounds) {
  std::mt19937 rng(20240611u + formatId);
  testsupport::TempDir dir;
  for (int i = 0; i < rounds; ++i) {
    const std::string path = dir.write("image.bin", Mutate(seeds[static_cast<size_t>(i) % seeds.size()], rng)).string();
    // Mutated sizes make pages of many million pixels: each is read, none is kept.
    Decoded d = DecodeFile(formatId, path, 0x00FFFFFF, nullptr, nullptr, PagePixels::kReadOnly);
    if (d.ok) ASSERT_EQ(d.pages, 1u) << "round " << i;
    glib::IMGInfo info(0);
    FindFormat(formatId)->info(path.c_str(), &info);
  }
}

constexpr int kRounds = 400;

TEST(ReaderMutation, GemImg) {
  Fuzz(kGemImg, {GemFile(1, 16, 2, Bytes({0, 0, 0xFF, 2, 0x80, 2, 0xFF, 0})),
                 GemFile(4, 8, 2, Bytes({0x80, 4, 0xA0, 0x20, 0x20, 0x60, 0x83, 0, 1, 0x55, 0x82})),
                 GemFile(8, 3, 1, Bytes({0x88, 0, 2, 0x81, 0x80, 1, 7}), 1)},
       kRounds);
}

TEST(ReaderMutation, Iff) {
  const std::string bmhd = IffChunk("BMHD", Bmhd(4, 2, 2, 0));
  Fuzz(kIff, {IffFile("ILBM", bmhd + IffChunk("CMAP", std::string(12, '\x40')) + IffChunk("BODY", std::string(8, '\x5A'))),
              IffFile("PBM ", IffChunk("BMHD", Bmhd(5, 2, 8, 1)) + IffChunk("ANNO", "odd") +
                                  IffChunk("BODY", Bytes({0xFE, 0x41, 0x80, 0x01, 0x42, 0x43, 0xFB, 9})))},
       kRounds);
}

TEST(ReaderMutation, SunRaster) {
  Fuzz(kSunRaster, {SunFile(5, 2, 8, 2, 1, Bytes({1, 2, 3, 4, 5, 6}), Bytes({0x80, 3, 1, 0x80, 0, 0, 0x80, 4, 0})),
                    SunFile(9, 2, 1, 1, 0, "", Bytes({0xF0, 0x0F, 0xAA, 0x55})),
                    SunFile(2, 2, 24, 1, 0, "", std::string(16, '\x33'))},
       kRounds);
}

TEST(ReaderMutation, Sgi) {
  const std::string rle = SgiHeader(1, 1, 2, 2, 1) + Be32(528) + Be32(532) + Be32(4) + Be32(3) +
                          Bytes({0x82, 0x10, 0x20, 0, 0x02, 0x30, 0});
  Fuzz(kSgi, {rle, SgiHeader(0, 1, 2, 2, 3) + std::string(12, '\x77'), SgiHeader(0, 2, 2, 1, 1) + "abcd"}, kRounds);
}

TEST(ReaderMutation, Xbm) {
  Fuzz(kXbm, {"#define i_width 10\n#define i_height 2\nstatic unsigned char i_bits[] = {\n0x01, 0x00, 0xff, 0x3};\n",
              "#define i_width 20\n#define i_height 1\nstatic short i_bits[] = {\n0x0201, 0x0403};\n"},
       kRounds);
}

TEST(ReaderMutation, Xpm) {
  Fuzz(kXpm, {"/* XPM */\nstatic char *x[] = {\n\"3 2 3 1\",\n\"a c #FF8040\",\n\"b c None\",\n\"c c grey50\",\n"
              "\"abc\",\n\"cba\"\n};\n",
              "/* XPM */\n\"2 1 2 2\",\n\"aa c #FFFF80804040\",\n\"ab m white\",\n\"abaa\"\n"},
       kRounds);
}

}  // namespace
}  // namespace rasterin::testing
