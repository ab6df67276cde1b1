#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "shapewin/shapewin.h"
#include "testsupport/pixel_model.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::PixelModel;
using testsupport::WriteBmp;

const PixelModel kRing{{"mmmm", "mbbm", "mbbm", "mmmm"}, {{'m', RGB(255, 0, 255)}, {'b', RGB(0, 0, 200)}}};
const PixelModel kBar{{"mmmm", "bbbb", "mmmm"}, {{'m', RGB(255, 0, 255)}, {'b', RGB(0, 0, 200)}}};

class RegionCache : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformClearDialogLog();
    WriteBmp((dir_ / "FACE.bmp").string(), kRing);
  }
  HBITMAP Load() { return LoadCurBmp(dir(), "FACE    "); }
  const char* dir() { return dirText_.c_str(); }
  // Makes the bitmap file look rewritten: new pixels, a later write time.
  void ReplaceBitmap(const PixelModel& model) {
    auto before = fs::last_write_time(dir_ / "FACE.bmp");
    WriteBmp((dir_ / "FACE.bmp").string(), model);
    fs::last_write_time(dir_ / "FACE.bmp", before + std::chrono::seconds(5));
  }
  bool Same(HRGN region, const PixelModel& model) {
    HBITMAP bmp = testsupport::MakeBitmap(model);
    HRGN expected = CreateRgn(nullptr, bmp, SHAPEWIN_KEY_CORNER);
    bool same = EqualRgn(region, expected);
    DeleteObject(expected);
    DeleteObject(bmp);
    return same;
  }

  testsupport::TempDir dir_;
  std::string dirText_ = dir_.str();
};

TEST_F(RegionCache, MissingCacheIsNoError) {
  HBITMAP bmp = Load();
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(LoadCurRgn(dir(), "FACE", nullptr, bmp, SHAPEWIN_KEY_CORNER, -1), nullptr);
  EXPECT_EQ(PlatformGetDialogLogCount(), 0u);
  DeleteObject(bmp);
}

TEST_F(RegionCache, SavedRegionIsReusedWhileTheBitmapIsUnchanged) {
  HBITMAP bmp = Load();
  HRGN region = CreateRgn(nullptr, bmp, SHAPEWIN_KEY_CORNER);
  ASSERT_EQ(SaveCurRgn(dir(), "FACE", region), 1);
  std::string cache = dir_.read("FACE.rgn");
  ASSERT_GT(cache.size(), sizeof(RGN_HEADER));
  RGN_HEADER header{};
  memcpy(&header, cache.data(), sizeof(header));
  EXPECT_EQ(header.dataSize, cache.size() - sizeof(RGN_HEADER));

  HRGN loaded = LoadCurRgn(dir(), "FACE", nullptr, bmp, SHAPEWIN_KEY_CORNER, -1);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(EqualRgn(loaded, region));
  EXPECT_EQ(dir_.read("FACE.rgn"), cache);
  DeleteObject(loaded);
  DeleteObject(region);
  DeleteObject(bmp);
}

TEST_F(RegionCache, ChangedBitmapIsScannedAgainAndTheCacheRefreshed) {
  HBITMAP old = Load();
  HRGN region = CreateRgn(nullptr, old, SHAPEWIN_KEY_CORNER);
  ASSERT_EQ(SaveCurRgn(dir(), "FACE", region), 1);
  std::string oldCache = dir_.read("FACE.rgn");
  ReplaceBitmap(kBar);

  // Without a bitmap handle the stored region stands, whatever the time.
  HRGN stored = LoadCurRgn(dir(), "FACE", nullptr, nullptr, SHAPEWIN_KEY_CORNER, -1);
  EXPECT_TRUE(Same(stored, kRing));

  HBITMAP fresh = Load();
  HRGN rescanned = LoadCurRgn(dir(), "FACE", nullptr, fresh, SHAPEWIN_KEY_CORNER, -1);
  EXPECT_TRUE(Same(rescanned, kBar));
  EXPECT_NE(dir_.read("FACE.rgn"), oldCache);
  HRGN again = LoadCurRgn(dir(), "FACE", nullptr, nullptr, SHAPEWIN_KEY_CORNER, -1);
  EXPECT_TRUE(Same(again, kBar));
  for (HRGN r : {region, stored, rescanned, again}) DeleteObject(r);
  DeleteObject(old);
  DeleteObject(fresh);
}

TEST_F(RegionCache, RemovedBitmapShowsTheFileErrorBox) {
  HBITMAP bmp = Load();
  HRGN region = CreateRgn(nullptr, bmp, SHAPEWIN_KEY_CORNER);
  ASSERT_EQ(SaveCurRgn(dir(), "FACE", region), 1);
  fs::remove(dir_ / "FACE.bmp");
  EXPECT_EQ(LoadCurRgn(dir(), "FACE", nullptr, bmp, SHAPEWIN_KEY_CORNER, -1), nullptr);
  EXPECT_EQ(SaveCurRgn(dir(), "FACE", region), 0);
  ASSERT_EQ(PlatformGetDialogLogCount(), 2u);
  PlatformDialogRecord record{};
  ASSERT_TRUE(PlatformGetDialogLogEntry(0, &record));
  EXPECT_STREQ(record.caption, "File I/O error");
  EXPECT_EQ(std::string(record.text).rfind(dirText_ + "\\FACE.bmp\n", 0), 0u) << record.text;
  EXPECT_EQ(record.type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
  DeleteObject(region);
  DeleteObject(bmp);
}

TEST_F(RegionCache, DamagedCacheFilesGiveNoRegion) {
  HBITMAP bmp = Load();
  HRGN region = CreateRgn(nullptr, bmp, SHAPEWIN_KEY_CORNER);
  ASSERT_EQ(SaveCurRgn(dir(), "FACE", region), 1);
  std::string good = dir_.read("FACE.rgn");
  std::string hugeSize = good;
  hugeSize[8] = hugeSize[9] = hugeSize[10] = hugeSize[11] = '\xFF';
  std::string garbage = good.substr(0, 12) + std::string(good.size() - 12, '\x7F');
  for (const std::string& damaged : {good.substr(0, 6), good.substr(0, good.size() - 3), hugeSize, garbage}) {
    dir_.write("FACE.rgn", damaged);
    HRGN loaded = LoadCurRgn(dir(), "FACE", nullptr, nullptr, SHAPEWIN_KEY_CORNER, -1);
    EXPECT_EQ(loaded, nullptr) << damaged.size();
    if (loaded) DeleteObject(loaded);
  }
  DeleteObject(region);
  DeleteObject(bmp);
}

}  // namespace
