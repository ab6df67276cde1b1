#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imagelib/filter_manager.h"
#include "platform/modules.h"
#include "reader_frame.h"
#include "sample_files.h"

namespace rasterin::testing {
namespace {

// The module as the host loads it.
class RasterinModule : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibrary((std::string(LUMORA_APP_DIR) + "/bin/rasterin").c_str());
    ASSERT_NE(module, nullptr);
  }
  void TearDown() override { FreeLibrary(module); }
  template <class Proc>
  Proc Get(const char* name) {
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }

  HMODULE module = nullptr;
};

TEST_F(RasterinModule, RegistersSixReadOnlyFormats) {
  auto getFilterInfo = Get<GetFilterInfoProc>("GetFilterInfo");
  ASSERT_NE(getFilterInfo, nullptr);
  EXPECT_EQ(Get<SaveImageDataProc>("SaveImageData"), nullptr);
  EXPECT_EQ(Get<LoadImageThumbnailProc>("LoadImageThumbnail"), nullptr);
  gen::array_ptr<glib::FilterFormatDesc> list;
  ASSERT_EQ(getFilterInfo(&glib::FilterManager::AddFormat, &list), 6);
  const char* extensions[] = {"img\ngem", "iff\nlbm", "ras\nsun", "sgi\nrgb", "xbm", "xpm"};
  for (unsigned i = 0; i < 6; ++i) {
    EXPECT_EQ(list[i]->formatId, 18 + i);
    EXPECT_EQ(list[i]->decideByExtension, i == 0 ? 1 : 0);
    EXPECT_STREQ(list[i]->extensions.c_str(), extensions[i]);
  }
  EXPECT_STREQ(list[0]->dialogFilter.c_str(), "|IMG - GEM Bit image|*.img;*.gem");
}

TEST_F(RasterinModule, RefusesOtherIdsAndHandsOutInformationAlways) {
  testsupport::TempDir dir;
  std::string file = dir.write("a.ras", SunFile(3, 2, 8, 1, 0, "", std::string(8, '\1'))).string();
  auto load = Get<LoadImageDataProc>("LoadImageData");
  auto info = Get<GetFileInfoProc>("GetFileInfo");
  glib::ImageDataExchange x;
  x.m_allocPixels = &glib::AllocExchangePixels;
  for (unsigned id : {17u, 24u}) {
    x.m_formatId = id;
    EXPECT_FALSE(load(file.data(), &x, 0));
    glib::IMGInfo* out = nullptr;
    EXPECT_FALSE(info(file.c_str(), id, &out));
    EXPECT_EQ(out, nullptr);
  }
  x.m_formatId = kSunRaster;
  EXPECT_TRUE(load(file.data(), &x, 0));
  EXPECT_EQ(x.m_pages.GetCount(), 1u);
  glib::FreePixels(x.m_pages[0].pixels);

  glib::IMGInfo* out = nullptr;
  EXPECT_FALSE(info((dir / "missing.ras").c_str(), kSunRaster, &out));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->m_formatId, kGemImg);
  EXPECT_EQ(out->m_width, 0);
  delete out;
  ASSERT_TRUE(info(file.c_str(), kSunRaster, &out));
  EXPECT_EQ(out->m_formatId, kSunRaster);
  EXPECT_EQ(out->m_fileLength, 40);
  delete out;
}

struct ProgressLog {
  std::vector<int> rows;
  int stopAt = -100;
};

bool Record(const FilterProgress* p) {
  auto* log = static_cast<ProgressLog*>(p->context);
  log->rows.push_back(p->currentRow);
  EXPECT_STREQ(p->text.c_str(), "loading...");
  EXPECT_EQ(p->one, 1);
  return p->currentRow != log->stopAt;
}

TEST(ReaderProgress, StepsGrowWithTheSquareRootOfThePixelCount) {
  ProgressLog small;
  EXPECT_TRUE(Decode(kSunRaster, SunFile(300, 300, 8, 1, 0, "", std::string(90000, '\0')), 0, Record, &small).ok);
  EXPECT_TRUE(small.rows.empty());

  ProgressLog large;
  EXPECT_TRUE(Decode(kSunRaster, SunFile(1000, 1000, 8, 1, 0, "", std::string(1000000, '\0')), 0, Record, &large).ok);
  EXPECT_EQ(large.rows, (std::vector<int>{-1, 0, 125, 250, 375, 500, 625, 750, 875, -2}));

  // SGI walks its rows from the bottom and reports the distance from the top.
  ProgressLog sgi;
  EXPECT_TRUE(Decode(kSgi, SgiHeader(0, 1, 1000, 1000, 1) + std::string(1000000, '\0'), 0, Record, &sgi).ok);
  EXPECT_EQ(sgi.rows, (std::vector<int>{-1, 125, 250, 375, 500, 625, 750, 875, 1000, -2}));
}

TEST(ReaderProgress, CancellingStillDeliversThePage) {
  ProgressLog log;
  log.stopAt = 250;
  Decoded d = Decode(kSunRaster, SunFile(1000, 1000, 8, 1, 0, "", std::string(1000000, '\x7F')), 0, Record, &log);
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.pages, 1u);
  EXPECT_EQ(log.rows, (std::vector<int>{-1, 0, 125, 250, -2}));
  EXPECT_EQ(d.pixels[0], 0x7F7F7Fu);
  EXPECT_EQ(d.pixels.back(), 0u) << "rows after the cancellation stay zero";
}

TEST(RasterinDetection, PatternsAndExtensionsThroughTheHost) {
  glib::FilterManager manager((std::string(LUMORA_APP_DIR) + "/bin").c_str());
  testsupport::TempDir dir;
  const std::string gem = GemFile(1, 8, 1, Bytes({0x80, 1, 0}));
  const struct {
    const char* name;
    std::string content;
    unsigned id;
  } cases[] = {
      {"PIC.GEM", gem, kGemImg},
      {"pic.img", gem, kGemImg},
      {"pic.xyz", gem, 0},
      {"pic", gem, 0},
      {"pic.dat", IffFile("ILBM", ""), kIff},
      {"pic.dat2", SunFile(1, 1, 8, 1, 0, "", "xx"), kSunRaster},
      {"pic.dat3", SgiHeader(0, 1, 1, 1, 1), kSgi},
      {"pic.dat4", "#define a_width 1\n", kXbm},
      {"pic.dat5", "/* XPM */\n", kXpm},
  };
  for (const auto& c : cases) {
    const glib::FilterFormatDesc* format = manager.DetectFormat(dir.write(c.name, c.content).c_str());
    EXPECT_EQ(format ? format->formatId : 0, c.id) << c.name;
    if (format) {
      EXPECT_EQ(format->readOnly, 1);
    }
  }
}

}  // namespace
}  // namespace rasterin::testing
