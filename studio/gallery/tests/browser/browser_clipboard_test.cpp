// Copy, Cut and Paste in the browser with the item files on disk.
#include "browser_fixture.h"

namespace {

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(BrowserTest, CopyOfAReadyMadeItemCopiesItsFilesIntoTheUserFolders) {
  MakeGallery(2, {{"Ready", 0, Entries(2, "r")}, {"Mine", 1, Entries(1, "u", "scenes\\usr")}});
  Bind(2);
  browser->ChildMouseDown(5, "#TP2", 1, -1, -1);
  Menu(BM_COPY);
  const BrowserClipboard& clip = browser->GetClipboard();
  EXPECT_EQ(clip.held, 1);
  EXPECT_STREQ(clip.paste.file, "scenes\\usr\\r2.scx");
  EXPECT_STREQ(clip.paste.icon, "system\\scenes\\usr\\r2.gif");
  EXPECT_STREQ(clip.paste.desc, "r2");
  EXPECT_EQ(Read(AppPath(app->path(), "scenes\\usr\\r2.scx")), "item r2") << "copied at once, before any paste";
  EXPECT_TRUE(Exists("system\\scenes\\usr\\r2.gif"));
  EXPECT_FALSE(Enabled(browser->GetItemMenu(), BM_PASTE)) << "not into a fixed group";
  ChooseGroup(1);
  EXPECT_TRUE(Enabled(browser->GetItemMenu(), BM_PASTE));
  // A user item is held as it is.
  browser->ChildMouseDown(4, "#TP1", 1, -1, -1);
  Menu(BM_COPY);
  EXPECT_STREQ(clip.paste.file, "scenes\\usr\\u1.scx");
}

TEST_F(BrowserTest, CopyRefusesPathsThatLeaveTheUserFoldersAndHoldsNothing) {
  const std::vector<TestEntry> hostile = {
      {"up", "..\\evil.scx", "system\\scenes\\e1.gif"},
      {"abs", "\\tmp\\evil.scx", "system\\scenes\\e2.gif"},
      {"drive", "c:\\evil.scx", "system\\scenes\\e3.gif"},
      {"deep", "scenes\\..\\..\\evil.scx", "system\\scenes\\e4.gif"},
      {"icon", "scenes\\fine.scx", "system\\..\\..\\evil.gif"},
      {"flat", "evil.scx", "system\\scenes\\e6.gif"},
  };
  MakeGallery(2, {{"Ready", 0, Entries(1, "r")}, {"Bad", 0, hostile}, {"Mine", 1, {}}});
  // The user folders exist as the studio makes them at start; the empty group makes none.
  std::filesystem::create_directories(AppPath(app->path(), "scenes\\usr"));
  std::filesystem::create_directories(AppPath(app->path(), "system\\scenes\\usr"));
  Bind(2);
  ChooseGroup(1);
  for (int i = 0; i < static_cast<int>(hostile.size()); ++i) {
    // A good copy first, so a refusal must also drop it.
    ChooseGroup(0);
    browser->ChildMouseDown(4, "#TP1", 1, -1, -1);
    Menu(BM_COPY);
    ASSERT_EQ(browser->GetClipboard().held, 1);
    ChooseGroup(1);
    browser->ChildMouseDown(4 + i, "", 1, -1, -1);
    Menu(BM_COPY);
    EXPECT_EQ(browser->GetClipboard().held, 0) << hostile[i].desc;
    EXPECT_FALSE(Enabled(browser->GetItemMenu(), BM_PASTE)) << hostile[i].desc;
  }
  const std::filesystem::path outside = app->path().parent_path();
  EXPECT_FALSE(std::filesystem::exists(outside / "usr"));
  EXPECT_FALSE(std::filesystem::exists(app->path() / "usr"));
  EXPECT_FALSE(std::filesystem::exists(AppPath(app->path(), "scenes\\usr\\fine.scx")));
  // Paste after a refused copy sends nothing.
  ChooseGroup(2);
  commands().clear();
  Menu(BM_PASTE);
  EXPECT_TRUE(Sent(0x10000415).empty());
}

TEST_F(BrowserTest, PasteCopiesMissingFilesAgainAndNamesTheTarget) {
  MakeGallery(2, {{"Ready", 0, Entries(2, "r")}, {"Mine", 1, Entries(3, "u", "scenes\\usr")}});
  Bind(2);
  browser->ChildMouseDown(4, "#TP1", 1, -1, -1);
  Menu(BM_COPY);
  std::filesystem::remove(AppPath(app->path(), "scenes\\usr\\r1.scx"));
  ChooseGroup(1);
  browser->ChildMouseDown(6, "#TP3", 1, -1, -1);
  commands().clear();
  Menu(BM_PASTE);
  ASSERT_EQ(Sent(0x10000415).size(), 1u);
  EXPECT_EQ(Sent(0x10000415)[0].value, (3 << 16) | 2) << "before entry 3 of group 2";
  EXPECT_EQ(Read(AppPath(app->path(), "scenes\\usr\\r1.scx")), "item r1");
  EXPECT_STREQ(browser->GetClipboard().paste.file, "scenes\\usr\\r1.scx");
}

TEST_F(BrowserTest, CutMarksTheItemGreenUntilPasted) {
  MakeGallery(2, {{"Mine", 1, Entries(3, "u", "scenes\\usr")}});
  Bind(2);
  browser->ChildMouseDown(5, "#TP2", 1, -1, -1);
  Menu(BM_CUT);
  const BrowserClipboard& clip = browser->GetClipboard();
  EXPECT_EQ(clip.cutFlag, 1);
  EXPECT_EQ(clip.cutSelection, 5);
  EXPECT_STREQ(clip.cut.file, "scenes\\usr\\u2.scx");
  EXPECT_EQ(browser->SlotFrameColor(5), RGB(0, 255, 0));
  browser->ChildMouseDown(6, "#TP3", 1, -1, -1);
  EXPECT_EQ(browser->SlotFrameColor(5), RGB(0, 255, 0));
  EXPECT_EQ(browser->SlotFrameColor(6), RGB(255, 0, 0));
  commands().clear();
  Menu(BM_PASTE);
  ASSERT_EQ(Sent(0x10000415).size(), 1u);
  EXPECT_EQ(clip.cutFlag, 0);
  EXPECT_NE(browser->SlotFrameColor(5), RGB(0, 255, 0));
}

}  // namespace
