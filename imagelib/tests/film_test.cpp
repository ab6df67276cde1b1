#include <gtest/gtest.h>

#include <string>

#include "imagelib/film.h"
#include "platform/dialogs.h"
#include "testsupport/temp_dir.h"

namespace {

const std::string kFakeFolder = std::string(LUMORA_TEST_DIR) + "/fake_filters";

// A fake-format file whose frames are uniform colours: {width, height, delay, red}.
std::string FakeFile(std::initializer_list<std::array<int, 4>> frames) {
  std::string out = "FAKE";
  out.push_back(static_cast<char>(frames.size()));
  for (const auto& f : frames) {
    out += {static_cast<char>(f[0]), static_cast<char>(f[1]), static_cast<char>(f[2])};
    for (int i = 0; i < f[0] * f[1]; ++i) out += {static_cast<char>(f[3]), 0, 0};
  }
  return out;
}

class FilmTest : public ::testing::Test {
 protected:
  void SetUp() override { PlatformClearDialogLog(); }
  std::string Write(const std::string& name, const std::string& content) { return tmp.write(name, content).string(); }
  int RedOf(unsigned slide) { return film.GetSlide(slide)->m_layers[0]->m_pixels[0].red; }

  testsupport::TempDir tmp;
  glib::Film film{kFakeFolder.c_str()};
};

TEST_F(FilmTest, LoadMakesOneSlidePerPage) {
  std::string path = Write("two.fak", FakeFile({{2, 3, 7, 10}, {4, 1, 9, 20}}));
  ASSERT_TRUE(film.Load(path.c_str(), 0));
  ASSERT_EQ(film.GetSlideCount(), 2u);
  const glib::Slide* first = film.GetSlide(0);
  EXPECT_STREQ(first->m_name.c_str(), path.c_str());
  EXPECT_EQ(first->m_delay, 7);
  EXPECT_EQ(first->m_xResolution, 96.0);
  EXPECT_EQ(first->m_yResolution, 72.0);
  const glib::Layer* layer = first->m_layers[0];
  EXPECT_EQ(layer->m_width, 2);
  EXPECT_EQ(layer->m_height, 3);
  EXPECT_EQ(RedOf(1), 20);
  EXPECT_EQ(film.GetSlide(1)->m_xResolution, 97.0);
}

TEST_F(FilmTest, FailedLoadKeepsTheModuleMessageAndAddsNothing) {
  std::string path = Write("bad.fak", "FAKE");
  EXPECT_FALSE(film.Load(path.c_str(), 0));
  EXPECT_STREQ(film.GetMessage(), "FAKE: bad file");
  EXPECT_EQ(film.GetSlideCount(), 0u);
  EXPECT_FALSE(film.Load(Write("unknown.fak", "????").c_str(), 0));
  EXPECT_STREQ(film.GetMessage(), "") << "every load starts with an empty message";
}

TEST_F(FilmTest, LoadAtPutsNewSlidesAtTheIndex) {
  ASSERT_TRUE(film.Load(Write("a.fak", FakeFile({{1, 1, 1, 1}, {1, 1, 1, 2}, {1, 1, 1, 3}})).c_str(), 0));
  std::string more = Write("b.fak", FakeFile({{1, 1, 1, 8}, {1, 1, 1, 9}}));
  EXPECT_FALSE(film.LoadAt(more.c_str(), 0, 3)) << "index equal to the count loads nothing";
  EXPECT_EQ(film.GetSlideCount(), 3u);
  ASSERT_TRUE(film.LoadAt(more.c_str(), 0, 1));
  const int expected[] = {1, 8, 9, 2, 3};
  ASSERT_EQ(film.GetSlideCount(), 5u);
  for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(RedOf(i), expected[i]) << i;
  ASSERT_TRUE(film.Reload(more.c_str(), 0));
  EXPECT_EQ(film.GetSlideCount(), 2u);
}

TEST_F(FilmTest, SaveTakesTheSlideRangeAndKeepsResolutions) {
  ASSERT_TRUE(film.Load(Write("one.fak", FakeFile({{2, 2, 5, 40}})).c_str(), 0));
  std::string out = (tmp / "out.fak").string();
  glib::BaseFormatDesc options(100);
  options.m_slideCount = 2;
  ASSERT_TRUE(film.Save(out.c_str(), &options));
  EXPECT_EQ(tmp.read("out.fak"), FakeFile({{2, 2, 5, 40}}));

  glib::BaseFormatDesc none(100);
  none.m_firstSlide = 1;
  EXPECT_FALSE(film.Save(out.c_str(), &none)) << "first slide 1 and count -1 wrap to an empty range";
  glib::BaseFormatDesc refused(0x8005);
  EXPECT_FALSE(film.Save(out.c_str(), &refused));
}

TEST_F(FilmTest, ThumbnailFillsThePreviewLayer) {
  ASSERT_TRUE(film.LoadThumbnail(Write("t.fak", FakeFile({{3, 1, 1, 77}, {1, 1, 1, 5}})).c_str()));
  EXPECT_EQ(film.GetPreview().m_width, 3);
  EXPECT_EQ(film.GetPreview().m_pixels[0].red, 77);
  EXPECT_EQ(film.GetSlideCount(), 0u);
  EXPECT_THROW(film.LoadThumbnail(Write("nopage.fak", FakeFile({{1, 1, 1, 1}})).c_str()), gen::genlib_out_of_range);
  film.Clear();
  EXPECT_EQ(film.GetPreview().m_pixels, nullptr);
}

TEST_F(FilmTest, QueryFileInfoGoesToTheModule) {
  glib::IMGInfo* info = nullptr;
  EXPECT_TRUE(film.QueryFileInfo(Write("q.fak", FakeFile({{6, 4, 1, 1}})).c_str(), &info));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->m_width, 6);
  delete info;
  info = nullptr;
  EXPECT_FALSE(film.QueryFileInfo(Write("q.xyz", "nothing").c_str(), &info));
  EXPECT_EQ(info, nullptr);
}

}  // namespace
