// Storing the current work in the user library on the real main window and engine: files,
// numbers, thumbnails, entries, replacing, and failures that leave nothing behind.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gallery/gallery.h"
#include "gallery/user_library.h"
#include "imaging/image.h"
#include "scene/scene_globals.h"
#include "support/app_path.h"
#include "support/studio_window.h"

namespace {

namespace fs = std::filesystem;

class AddLibrary : public StudioWindow {
 protected:
  void SetUp() override {
    StudioWindow::SetUp();
    for (const char* folder : {"material/usr", "light/usr", "background/usr", "system/material/usr",
                               "system/light/usr", "system/background/usr"})
      fs::remove_all(app->path() / folder), fs::create_directories(app->path() / folder);
  }
  void TearDown() override {
    StudioWindow::TearDown();
    for (CGallery*& gallery : g_pGalleries) {
      delete gallery;
      gallery = nullptr;
    }
    m_oImageDesc.oSceneDesc.szBgImagePath[0] = '\0';
  }
  // The page shown, with a gallery of one ready-made and one empty user group.
  CGallery* Page(int page) {
    frame->currentPage = page;
    delete g_pGalleries[page];
    g_pGalleries[page] = new CGallery;
    g_pGalleries[page]->AddGroup("Ready", "", 0);
    g_pGalleries[page]->AddGroup("Mine", "", 1);
    return g_pGalleries[page];
  }
  static fs::path Path(const std::string& relative) { return AppPath(app->path(), relative); }
  static std::string Bytes(const std::string& relative) {
    std::ifstream in(Path(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  struct Got {
    std::string desc, file, icon, user;
  };
  static Got Entry(CGallery* gallery, int entry) {
    char desc[256] = "", file[256] = "", icon[256] = "", user[256] = "";
    gallery->GetEntry(2, entry, desc, file, icon, user);
    return {desc, file, icon, user};
  }
  static std::pair<int, int> Size(const std::string& relative) {
    imaging::Image* image = imaging::ReadImage(Path(relative).c_str());
    if (!image) return {0, 0};
    std::pair<int, int> size{imaging::Columns(image), imaging::Rows(image)};
    imaging::DestroyImages(image);
    return size;
  }
  static size_t FilesIn(const std::string& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(app->path() / folder), fs::directory_iterator{}));
  }
};

TEST_F(AddLibrary, MaterialsAndLightsAreNumberedFromZeroWithTheirRecordsAndThumbnails) {
  struct Case {
    int page;
    const char* file0;
    const char* icon0;
    const char* file1;
    const void* record;
    size_t size;
  };
  const Case cases[] = {
      {4, "material\\usr\\mat#0.mtl", "system\\material\\usr\\mat#0.gif", "material\\usr\\mat#1.mtl",
       &g_currentMaterial, 444},
      {8, "light\\usr\\light#0.lit", "system\\light\\usr\\light#0.gif", "light\\usr\\light#1.lit", &g_currentLight,
       108},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    CGallery* gallery = Page(c.page);
    ASSERT_EQ(AddToLibrary(2, "first", "", -1), 1);
    ASSERT_EQ(AddToLibrary(2, "second", "", -1), 1);
    Got first = Entry(gallery, 1);
    EXPECT_EQ(first.desc, "first");
    EXPECT_EQ(first.file, c.file0);
    EXPECT_EQ(first.icon, c.icon0);
    EXPECT_EQ(first.user, "test");
    EXPECT_EQ(Entry(gallery, 2).file, c.file1);
    EXPECT_EQ(Bytes(c.file0), std::string(static_cast<const char*>(c.record), c.size));
    EXPECT_EQ(Size(c.icon0), (std::pair<int, int>{50, 50}));
  }
}

TEST_F(AddLibrary, ABackgroundKeepsItsBaseBeforeTheHashAndIsScaledToFifty) {
  CGallery* gallery = Page(7);
  const char picture[] = "pics/sky#3.bmp";
  fs::create_directories(app->path() / "pics");
  std::vector<unsigned char> pixels(100 * 60 * 4, 0x80);
  imaging::Image* image = imaging::CreateImage(100, 60, "BGRA", pixels.data());
  ASSERT_TRUE(imaging::WriteImage(image, (app->path() / picture).c_str()));
  imaging::DestroyImages(image);
  std::snprintf(m_oImageDesc.oSceneDesc.szBgImagePath, 128, "%s", ".\\pics\\sky#3.bmp");
  ASSERT_EQ(AddToLibrary(2, "sky", "", -1), 1);
  Got got = Entry(gallery, 1);
  EXPECT_EQ(got.file, "background\\usr\\sky#0.bmp");
  EXPECT_EQ(got.icon, "system\\background\\usr\\sky#0.bmp");
  EXPECT_EQ(Bytes(got.file), Bytes(picture));
  EXPECT_EQ(Size(got.icon), (std::pair<int, int>{50, 30}));
  // A stale thumbnail with the next number is not overwritten: the number is free in both folders.
  std::ofstream(Path("system\\background\\usr\\sky#1.bmp")) << "stale";
  ASSERT_EQ(AddToLibrary(2, "sky", "", -1), 1);
  EXPECT_EQ(Entry(gallery, 2).file, "background\\usr\\sky#2.bmp");
  EXPECT_EQ(Bytes("system\\background\\usr\\sky#1.bmp"), "stale");
}

TEST_F(AddLibrary, ReplacingKeepsThePositionAndRemovesOnlyTheOldFiles) {
  CGallery* gallery = Page(8);
  ASSERT_EQ(AddToLibrary(2, "a", "", -1), 1);
  ASSERT_EQ(AddToLibrary(2, "b", "", -1), 1);
  ASSERT_EQ(AddToLibrary(2, "a2", "", 1), 1);
  EXPECT_EQ(Entry(gallery, 1).desc, "a2");
  EXPECT_EQ(Entry(gallery, 1).file, "light\\usr\\light#2.lit");
  EXPECT_EQ(Entry(gallery, 2).desc, "b");
  EXPECT_FALSE(fs::exists(Path("light\\usr\\light#0.lit")));
  EXPECT_FALSE(fs::exists(Path("system\\light\\usr\\light#0.gif")));
  EXPECT_TRUE(fs::exists(Path("light\\usr\\light#1.lit")));
  EXPECT_TRUE(fs::exists(Path("light\\usr\\light#2.lit")));
}

TEST_F(AddLibrary, FailuresAddNothingAndLeaveNoFiles) {
  struct Case {
    const char* what;
    int page;
    int position;
    const char* background;
    unsigned messages;
  };
  const Case cases[] = {
      {"position past the end", 8, 3, "", 0},
      {"position zero", 4, 0, "", 0},
      {"background page without a picture", 7, -1, "", 1},
      {"unreadable picture", 7, -1, ".\\pics\\broken.bmp", 0},
      {"text page", 3, -1, "", 0},
  };
  fs::create_directories(app->path() / "pics");
  std::ofstream(app->path() / "pics" / "broken.bmp") << "not a picture";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGallery* gallery = Page(c.page);
    std::snprintf(m_oImageDesc.oSceneDesc.szBgImagePath, 128, "%s", c.background);
    PlatformClearDialogLog();
    EXPECT_EQ(AddToLibrary(2, "x", "", c.position), 0);
    int count = -1;
    gallery->GetEntryCount(2, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(PlatformGetDialogLogCount(), c.messages);
    for (const char* folder : {"material/usr", "light/usr", "background/usr", "system/material/usr",
                               "system/light/usr", "system/background/usr"})
      EXPECT_EQ(FilesIn(folder), 0u) << folder;
  }
}

}  // namespace
