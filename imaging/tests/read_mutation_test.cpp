// Damaged files: a bounded, seeded mutation loop over small valid files of each format.
// Every read must either give a well-formed image or fail with a message.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "imaging/image.h"
#include "testsupport/temp_dir.h"

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Mutate(std::string& bytes, std::mt19937& random) {
  std::uniform_int_distribution<int> action(0, 3);
  std::uniform_int_distribution<size_t> where(0, bytes.size() - 1);
  switch (action(random)) {
    case 0: bytes[where(random)] = static_cast<char>(random()); break;       // flip a byte
    case 1: bytes.resize(where(random)); break;                              // truncate
    case 2: bytes[where(random)] = static_cast<char>(0xff); break;           // large values
    default: bytes.insert(where(random), std::string(8, '\0')); break;       // shift the rest
  }
  if (bytes.empty()) bytes = "x";
}

TEST(ImagingReadMutations, DamagedFilesFailCleanly) {
  constexpr int kRounds = 150;
  testsupport::TempDir dir;
  std::vector<uint8_t> pixels(12 * 9 * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37);
  imaging::Image* image = imaging::CreateImage(12, 9, "BGRA", pixels.data());
  ASSERT_TRUE(image);
  std::mt19937 random(20240611);
  for (const char* name : {"seed.bmp", "seed.gif", "seed.png", "seed.jpg"}) {
    const std::string seedPath = (dir / name).string();
    ASSERT_TRUE(imaging::WriteImage(image, seedPath.c_str())) << imaging::LastError();
    const std::string seed = Slurp(seedPath);
    const std::string mutant = (dir / (std::string("m_") + name)).string();
    for (int round = 0; round < kRounds; ++round) {
      std::string bytes = seed;
      for (int n = 0; n <= round % 4; ++n) Mutate(bytes, random);
      std::ofstream(mutant, std::ios::binary | std::ios::trunc) << bytes;
      imaging::Image* read = imaging::ReadImage(mutant.c_str());
      if (!read) {
        EXPECT_STRNE(imaging::LastError(), "") << name << " round " << round;
        continue;
      }
      const int w = imaging::Columns(read), h = imaging::Rows(read);
      EXPECT_GT(w, 0);
      EXPECT_GT(h, 0);
      if (w > 0 && h > 0 && static_cast<long>(w) * h <= 4096 * 4096) {
        std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
        imaging::ExportPixels(read, 0, 0, w, h, "BGRA", out.data());
      }
      imaging::DestroyImages(read);
    }
  }
  imaging::DestroyImages(image);
}

}  // namespace
