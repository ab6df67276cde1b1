#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "imagelib/glib_records.h"
#include "imagelib/pixel_memory.h"
#include "testsupport/temp_dir.h"

namespace {

using glib::AllocPixels;
using glib::FreePixels;
using glib::MappedPixelPath;

constexpr unsigned kThreshold = glib::kMappedPixelThreshold;

TEST(PixelMemory, SmallBlocksLiveOnTheHeapAndStartZero) {
  testsupport::TempDir tmp;
  testsupport::ScopedEnv env("TMPDIR", tmp.str());
  // A block 4 bytes below the threshold is a heap block.
  glib::RGB32* pixels = AllocPixels(static_cast<int>((kThreshold - 8) / 4), kThreshold);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(MappedPixelPath(pixels), nullptr);
  EXPECT_EQ(glib::RgbFromPixel(pixels[0]), 0u);
  EXPECT_EQ(glib::RgbFromPixel(pixels[(kThreshold - 8) / 4 - 1]), 0u);
  FreePixels(pixels);
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

TEST(PixelMemory, BlocksAtTheThresholdAreMappedFilesDeletedOnFree) {
  testsupport::TempDir tmp;
  testsupport::ScopedEnv env("TMPDIR", tmp.str());
  const int count = static_cast<int>((kThreshold - 4) / 4);
  glib::RGB32* pixels = AllocPixels(count, kThreshold);
  ASSERT_NE(pixels, nullptr);
  const char* path = MappedPixelPath(pixels);
  ASSERT_NE(path, nullptr);
  std::string file(path);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::path(file).parent_path(), tmp.path());
  EXPECT_EQ(std::filesystem::path(file).filename().string().rfind("mem", 0), 0u);
  pixels[count - 1] = glib::PixelFromRgb(0x123456);
  EXPECT_EQ(glib::RgbFromPixel(pixels[count - 1]), 0x123456u);
  FreePixels(pixels);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(PixelMemory, WithoutATemporaryFolderLargeBlocksComeFromTheHeap) {
  testsupport::TempDir tmp;
  testsupport::ScopedEnv env("TMPDIR", (tmp.path() / "missing").string());
  glib::RGB32* pixels = AllocPixels(static_cast<int>(kThreshold / 4), kThreshold);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(MappedPixelPath(pixels), nullptr);
  FreePixels(pixels);
}

TEST(PixelMemory, RefusesCountsThatDoNotFit) {
  EXPECT_EQ(AllocPixels(-1, kThreshold), nullptr);
  EXPECT_EQ(AllocPixels(INT_MAX, kThreshold), nullptr);
  EXPECT_EQ(AllocPixels(0x3FFFFFC0, kThreshold), nullptr) << "mapped block past 32 bits";
  glib::RGB32* empty = AllocPixels(0, kThreshold);
  EXPECT_NE(empty, nullptr);
  FreePixels(empty);
  FreePixels(nullptr);
}

}  // namespace
