/*
 * Checks the path from a chosen web effect to a written page. SetWebEffect stores the effect kind,
 * options and delay in the global page description, and WebImageLists keeps separate image paths
 * for each list and variant. SetWebImages then copies the names that the kind allows into the
 * description, and ExportWebPage writes the page and its images to System/WebTemp, opening the
 * page on request. The effect has to be set before either of these calls, because an unknown kind
 * makes both return 0. The description, the list pointer and the application folder are globals,
 * so the fixture sets and restores them around each export test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "publish/web_images.h"
#include "scene/scene_globals.h"
#include "shell/shell_globals.h"
#include "testsupport/recording_opener.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(WebEffect, EachListAndVariantGivesItsKind) {
  struct Case {
    int list, variant, options;
    int kind;
  };
  // List 1 does not number its kinds in variant order: variant 1 gives 5 and variant 4 gives 2.
  // For list 4 the lowest option bit decides, so options 1 gives 0x20 while 0 and 2 both give
  // 0x10.
  const Case cases[] = {
      {0, 0, 0, 0x3000}, {1, 0, 0, 1},     {1, 1, 0, 5},     {1, 2, 0, 4},     {1, 3, 0, 3},
      {1, 4, 0, 2},      {1, 5, 0, 6},     {2, 0, 0, 0x2000}, {3, 0, 0, 0x1000}, {4, 0, 1, 0x20},
      {4, 0, 0, 0x10},   {4, 0, 2, 0x10},  {5, 0, 0, 0x100}, {5, 1, 0, 0x200},
  };
  _WEBPAGEDESC& page = m_oImageDesc.oWebPage;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "list " << c.list << " variant " << c.variant);
    // Reset on each pass, so a call that stores nothing cannot pass on the kind left by the
    // previous case.
    page.iEffectKind = -1;
    SetWebEffect(c.list, c.variant, c.options, 2.5f);
    EXPECT_EQ(page.iEffectKind, c.kind);
  }
  // A variant outside the list's range and an unknown list keep the kind.
  for (auto [list, variant] : {std::pair{1, 6}, {1, -1}, {5, 2}, {6, 0}}) {
    page.iEffectKind = 77;
    SetWebEffect(list, variant, 0, 0);
    EXPECT_EQ(page.iEffectKind, 77) << list << "/" << variant;
  }
  SetWebEffect(4, 0, 3, 1.5f);
  EXPECT_EQ(page.iOptions, 3);
  EXPECT_FLOAT_EQ(page.fDelay, 1.5f);
}

TEST(WebStateByte, FollowsTheListAndItsImageCount) {
  struct Row {
    int list, variant;
    int bytes[4];  // 0, 1, 2, 3 images
  };
  // Bit 0x20 goes once a list is full: list 2 holds one image and drops from 0x20 to 0x0e, while
  // list 1 variant 0 holds two and changes from 0xa8 to 0x9e. The low digit is 8 while a list that
  // needs two images has only one, and e once there are enough.
  const Row rows[] = {
      {0, 0, {0x20, 0x2e, 0x3e, 0x3e}}, {1, 0, {0xa0, 0xa8, 0x9e, 0x9e}}, {1, 3, {0xa0, 0xae, 0xbe, 0xbe}},
      {2, 0, {0x20, 0x0e, 0x0e, 0x0e}}, {3, 0, {0x20, 0x28, 0x1e, 0x1e}}, {4, 0, {0x60, 0x68, 0x7e, 0x7e}},
      {5, 1, {0xa0, 0x8e, 0x8e, 0x8e}},
  };
  for (const Row& r : rows)
    for (int n = 0; n < 4; ++n)
      EXPECT_EQ(WebStateByte(r.list, r.variant, n, false), r.bytes[n]) << r.list << "/" << r.variant << " " << n;
  // The last argument matters for a single slideshow image, turning 0x68 into 0x6e. List 0 already
  // gives 0x2e with one image, so it stays the same.
  EXPECT_EQ(WebStateByte(4, 0, 1, true), 0x6e) << "a slideshow cut down to one image can still be previewed";
  EXPECT_EQ(WebStateByte(0, 0, 1, true), 0x2e);
}

TEST(WebImageLists, EachListTakesItsLimitAndNoListMoreThanTheTemplateHolds) {
  struct Case {
    int list, variant, limit;
  };
  // The limit belongs to the list and variant together: list 1 takes 2 images as variant 0 but 128
  // as variant 2.
  const Case cases[] = {{1, 0, 2}, {2, 0, 1}, {3, 0, 2}, {5, 0, 1}, {5, 1, 1}, {0, 0, 128}, {1, 2, 128}, {4, 0, 128}};
  for (const Case& c : cases) {
    WebImageLists lists;
    const int slot = WebImageLists::Slot(c.list, c.variant);
    for (int i = 0; i < c.limit; ++i) ASSERT_TRUE(lists.Add(slot, ("img" + std::to_string(i) + ".gif").c_str()));
    EXPECT_FALSE(lists.Add(slot, "one-too-many.gif")) << c.list << "/" << c.variant;
    EXPECT_EQ(lists.Count(slot), c.limit);
  }
  // A variant outside its list has no slot, which is reported as -1.
  EXPECT_EQ(WebImageLists::Slot(1, 6), -1);
  EXPECT_EQ(WebImageLists::Slot(5, 2), -1);
}

TEST(WebImageLists, MovesAndRemovalsKeepTheSelectionInside) {
  WebImageLists lists;
  for (const char* name : {"a", "b", "c"}) lists.Add(0, name);
  // Row 2 changes places with row 1, turning a, b, c into a, c, b.
  lists.SwapUp(0, 2);
  EXPECT_STREQ(lists.Path(0, 1), "c");
  EXPECT_STREQ(lists.Path(0, 2), "b");
  lists.SwapUp(0, 0);  // the first row cannot go up
  EXPECT_STREQ(lists.Path(0, 0), "a");
  // The last of three rows is selected and then removed, so the selection has to fall back from 2
  // to 1, the new last row.
  lists.at(0).selected = 2;
  lists.Remove(0, 2);
  EXPECT_EQ(lists.at(0).selected, 1);
  EXPECT_EQ(lists.Count(0), 2);
}

// A program folder with the web temporary folder, as the studio's current directory.
class WebExportTest : public testing::Test {
 protected:
  void SetUp() override {
    char old[1024] = {};
    GetCurrentDirectory(sizeof old, old);
    old_ = old;
    oldApp_ = g_appFolder;
    fs::create_directories(dir_ / "System/WebTemp");
    // The application folder and the current directory both point at the temporary folder, so the
    // export cannot touch a real WebTemp.
    std::snprintf(g_appFolder, sizeof g_appFolder, "%s", dir_.str().c_str());
    SetCurrentDirectory(dir_.str().c_str());
    g_webImageLists = &lists_;
    PlatformClearDialogLog();
  }
  void TearDown() override {
    ReleaseWebImages();
    // lists_ dies with the fixture, so the global pointer must not outlive it.
    g_webImageLists = nullptr;
    SetCurrentDirectory(old_.c_str());
    std::snprintf(g_appFolder, sizeof g_appFolder, "%s", oldApp_.c_str());
  }
  std::string Image(const std::string& relative, const std::string& content) {
    return dir_.write(relative, content).string();
  }
  testsupport::TempDir dir_;
  WebImageLists lists_;
  std::string old_, oldApp_;
};

TEST_F(WebExportTest, TheTemplateNamesTheImagesOfItsKind) {
  // Two variants of list 1 get different names, so f.gif can only come from the slot of variant 4.
  for (const char* name : {"a.gif", "b.gif", "c.gif"}) lists_.Add(WebImageLists::Slot(1, 0), name);
  for (const char* name : {"d.gif", "e.gif", "f.gif"}) lists_.Add(WebImageLists::Slot(1, 4), name);
  _WEBPAGEDESC& page = m_oImageDesc.oWebPage;
  SetWebEffect(1, 4, 0, 0);  // fade: all images of its variant
  ASSERT_EQ(SetWebImages(1, 4), 1);
  EXPECT_EQ(page.iImageCount, 3);
  EXPECT_STREQ(page.pszImageName[2].get(), "f.gif");
  EXPECT_EQ(page.iSize, 664);
  EXPECT_EQ(page.iVersion, 0x20000);
  SetWebEffect(1, 0, 0, 0);  // swap: the first two
  ASSERT_EQ(SetWebImages(1, 0), 1);
  EXPECT_EQ(page.iImageCount, 2);
  // The fade before left three names; going down to two must also clear the third entry.
  EXPECT_EQ(page.pszImageName[2].get(), nullptr);
  // The images are still in the list, so the zero results come from the unknown kind alone.
  page.iEffectKind = 0x77;
  EXPECT_EQ(SetWebImages(1, 0), 0);
  EXPECT_EQ(ExportWebPage(nullptr, FALSE, 1, 0), 0);
}

TEST_F(WebExportTest, ThePageAndItsImagesGoToWebTempUnderDistinctNames) {
  // pic.gif and PIC.gif differ only in case and would overwrite each other on a file system that
  // ignores case, so the second is written as PIC-2.gif.
  const std::string one = Image("one/pic.gif", "first"), two = Image("two/PIC.gif", "second"),
                    three = Image("three.gif", "third");
  dir_.write("System/WebTemp/stale.txt", "old");
  const int slot = WebImageLists::Slot(4, 0);
  for (const std::string& path : {one, two, three}) ASSERT_TRUE(lists_.Add(slot, path.c_str()));
  SetWebEffect(4, 0, 0, 0);
  ASSERT_EQ(ExportWebPage(nullptr, FALSE, 4, 0), 1);

  EXPECT_FALSE(fs::exists(dir_ / "System/WebTemp/stale.txt")) << "the folder is emptied first";
  EXPECT_EQ(dir_.read("System/WebTemp/pic.gif"), "first");
  EXPECT_EQ(dir_.read("System/WebTemp/PIC-2.gif"), "second");
  EXPECT_EQ(dir_.read("System/WebTemp/three.gif"), "third");
  const std::string html = dir_.read("System/WebTemp/script.htm");
  EXPECT_NE(html.find("pic.gif"), std::string::npos);
  EXPECT_NE(html.find("PIC-2.gif"), std::string::npos);
  EXPECT_STREQ(m_oImageDesc.oWebPage.pszImageName[0].get(), one.c_str()) << "the template keeps the full paths";
}

TEST_F(WebExportTest, PreviewOpensTheWrittenPageAndAMissingBrowserIsTold) {
  lists_.Add(0, Image("a.gif", "x").c_str());
  SetWebEffect(0, 0, 0, 0);
  {
    // The recorder lives only in this block, so it is gone before the broken opener takes its
    // place below.
    testsupport::RecordingOpener opener(dir_);
    ASSERT_EQ(ExportWebPage(nullptr, TRUE, 0, 0), 1);
    const auto calls = opener.Calls(1);
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_FALSE(calls[0].empty());
    EXPECT_EQ(fs::path(calls[0].back()), dir_ / "System/WebTemp/script.htm") << "the page as it lies on disk";
    EXPECT_EQ(PlatformGetDialogLogCount(), 0u);
  }
  testsupport::ScopedEnv broken("LUMORA_OPENER", (dir_ / "no-such-opener").string());
  // The export still returns 1, because the page was written and only opening it failed.
  ASSERT_EQ(ExportWebPage(nullptr, TRUE, 0, 0), 1);
  ASSERT_EQ(PlatformGetDialogLogCount(), 1u) << "the failing opener is told in a message box";
}

TEST_F(WebExportTest, ReleasedNamesNoLongerResolve) {
  lists_.Add(0, "a.gif");
  SetWebEffect(0, 0, 0, 0);
  ASSERT_EQ(SetWebImages(0, 0), 1);
  // The number is copied before the release, so the old handle itself can be looked up afterwards.
  const uint32_t handle = m_oImageDesc.oWebPage.pszImageName[0].handle;
  ReleaseWebImages();
  EXPECT_EQ(Ptr32Get(handle), nullptr);
  EXPECT_EQ(m_oImageDesc.oWebPage.iImageCount, 0);
}

}  // namespace
