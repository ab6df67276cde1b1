#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "imagelib/film.h"
#include "testsupport/temp_dir.h"

namespace {

const std::string kFilters = std::string(LUMORA_APP_DIR) + "/bin";

// Saving through a family's id and loading the file back by detection.
TEST(MagickModules, RoundTripThroughTheFamilies) {
  glib::Film film(kFilters.c_str());
  testsupport::TempDir dir;
  const struct {
    unsigned id;
    const char* name;
    bool lossless;
  } families[] = {{1, "a.bmp", true}, {8, "a.png", true}, {7, "a.tif", true}, {6, "a.ppm", true},
                  {5, "a.pcx", true}, {13, "a.tga", true}, {10, "a.psd", true}, {3, "a.jpg", false}};
  // A 3 x 2 source image from rasterin's Sun raster reader.
  std::string ras = std::string("\x59\xA6\x6A\x95", 4);
  for (uint32_t v : {3u, 2u, 24u, 24u, 1u, 0u, 0u}) ras += std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  for (int i = 0; i < 6; ++i) ras += std::string{char(i * 40), char(255 - i * 40), char(i * 10), 0};
  ras.resize(32 + 2 * 10);
  ASSERT_TRUE(film.Load(dir.write("src.ras", ras).c_str(), 0));
  const glib::Layer& source = *film.GetSlide(0)->m_layers[0];
  for (const auto& f : families) {
    SCOPED_TRACE(f.name);
    glib::BaseFormatDesc options(f.id);
    std::string path = (dir / f.name).string();
    ASSERT_TRUE(film.Save(path.c_str(), &options)) << film.GetMessage();
    glib::Film back(kFilters.c_str());
    ASSERT_TRUE(back.Load(path.c_str(), 0)) << back.GetMessage();
    const glib::Layer& layer = *back.GetSlide(0)->m_layers[0];
    ASSERT_EQ(layer.m_width, 3);
    ASSERT_EQ(layer.m_height, 2);
    for (int i = 0; i < 6; ++i) {
      int tolerance = f.lossless ? 0 : 40;
      EXPECT_NEAR(layer.m_pixels[i].red, source.m_pixels[i].red, tolerance) << i;
      EXPECT_NEAR(layer.m_pixels[i].blue, source.m_pixels[i].blue, tolerance) << i;
    }
  }
}

// Names that ImageMagick's own file-name syntax would reinterpret ("%d" frame numbers,
// "[...]" frame ranges, "@" file lists, a format prefix) name exactly that file.
TEST(MagickModules, FileNamesAreTakenLiterally) {
  glib::Film film(kFilters.c_str());
  testsupport::TempDir dir;
  std::string ras = std::string("\x59\xA6\x6A\x95", 4);
  for (uint32_t v : {2u, 1u, 24u, 6u, 1u, 0u, 0u}) ras += std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  ras += std::string("\x10\x20\x30\x40\x50\x60", 6);
  dir.write("list.txt", (dir / "src.ras").string());
  ASSERT_TRUE(film.Load(dir.write("src.ras", ras).c_str(), 0));
  for (const char* name : {"w%d.png", "w[0].png", "@list.txt", "png:w.bmp", "w%03d[1-2].tif"}) {
    SCOPED_TRACE(name);
    const bool png = std::string(name).find(".png") != std::string::npos || name[0] == 'p';
    glib::BaseFormatDesc options(png ? 8 : std::string(name).find(".tif") != std::string::npos ? 7 : 8);
    std::string path = (dir / name).string();
    ASSERT_TRUE(film.Save(path.c_str(), &options)) << film.GetMessage();
    EXPECT_TRUE(std::filesystem::exists(path));
    glib::Film back(kFilters.c_str());
    ASSERT_TRUE(back.Load(path.c_str(), 0)) << back.GetMessage();
    EXPECT_EQ(back.GetSlide(0)->m_layers[0]->m_width, 2);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "w0.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "w000[1-2].tif"));
  EXPECT_EQ(dir.read("list.txt"), (dir / "src.ras").string());  // an "@" name is not a list to follow
}

TEST(MagickModules, DamagedFilesFailWithAMessage) {
  glib::Film film(kFilters.c_str());
  testsupport::TempDir dir;
  EXPECT_FALSE(film.Load(dir.write("bad.png", "\x89PNG\r\n\x1a\n broken").c_str(), 0));
  EXPECT_STRNE(film.GetMessage(), "");
  EXPECT_EQ(film.GetSlideCount(), 0u);
}

}  // namespace
