// Paging, selection codes and the frames of the thumbnail slots.
#include "browser_fixture.h"

namespace {

struct PagingCase {
  int entries;
  const char* pageText;
  int lastScreen;
  int shownOnLast;
};

TEST_F(BrowserTest, ScreensHoldEighteenEntries) {
  const PagingCase cases[] = {{0, "1/1", 0, 0}, {1, "1/1", 0, 1}, {18, "1/1", 0, 18}, {19, "1/2", 1, 1},
                              {36, "1/2", 1, 18}, {37, "1/3", 2, 1}};
  for (const PagingCase& c : cases) {
    MakeGallery(2, {{"Group", 0, Entries(c.entries, "p")}});
    Bind(2);
    EXPECT_STREQ(browser->GetPageText(), c.pageText) << c.entries;
    EXPECT_EQ(browser->GetLastScreen(), c.lastScreen) << c.entries;
    bool several = c.lastScreen > 0;
    EXPECT_EQ(ChildEnabled(BC_SCROLL), several) << c.entries;
    EXPECT_EQ(ChildEnabled(BC_DOWN), several) << c.entries;
    EXPECT_FALSE(ChildEnabled(BC_UP)) << c.entries;
    int scrollMin = -1, scrollMax = -1, page = 0;
    browser->GetChildScrollRange(BC_SCROLL, &scrollMin, &scrollMax, &page);
    EXPECT_EQ(scrollMax, c.lastScreen);
    for (int screen = 0; screen < c.lastScreen; ++screen) browser->ChildClick(BC_DOWN, "DownBut");
    EXPECT_EQ(browser->GetScreen(), c.lastScreen);
    EXPECT_FALSE(several && ChildEnabled(BC_DOWN)) << c.entries;
    for (int slot = 0; slot < kBrowserSlots; ++slot)
      EXPECT_EQ(browser->SlotSize(BC_FIRST_SLOT + slot).cx, slot < c.shownOnLast ? kThumbnailSize : 0)
          << c.entries << " slot " << slot;
    browser->Close();
    delete browser;
    browser = nullptr;
  }
}

TEST_F(BrowserTest, SelectingFromOutsideShowsTheScreenAndFramesTheSlot) {
  MakeGallery(5, {{"Styles", 0, Entries(19, "s", "effect")}});
  Bind(5, 0, 1);
  struct Case {
    int entry;
    int screen;
    int code;
  } cases[] = {{18, 0, 21}, {19, 1, 4}, {1, 0, 4}};
  for (const Case& c : cases) {
    browser->SelectEntry(c.entry);
    EXPECT_EQ(browser->GetScreen(), c.screen) << c.entry;
    EXPECT_EQ(browser->GetSelectionCode(), c.entry + 3) << c.entry;
    EXPECT_EQ(browser->SlotFrameColor(c.code), RGB(255, 0, 0)) << c.entry;
    int other = c.code == 4 ? 5 : 4;
    if (browser->SlotSize(other).cx) EXPECT_NE(browser->SlotFrameColor(other), RGB(255, 0, 0));
  }
  EXPECT_STREQ(browser->GetPageText(), "1/2");
}

TEST_F(BrowserTest, APressSelectsTheEntryAndTellsTheMainWindow) {
  MakeGallery(2, {{"Group", 0, Entries(20, "m")}});
  Bind(2);
  browser->ChildClick(BC_DOWN, "DownBut");
  commands().clear();
  browser->ChildMouseDown(BC_FIRST_SLOT + 1, "#TP2", 1, 5, 5);
  ASSERT_EQ(Sent(0x10000400).size(), 1u);
  EXPECT_EQ(Sent(0x10000400)[0].value, (20 << 16) | 5) << "entry 20 in slot code 5 of screen 2";
  EXPECT_EQ(browser->GetSelectionCode(), 18 + 5);
  EXPECT_STREQ(browser->GetSelectedName(), "m20");
  EXPECT_EQ(browser->SlotFrameColor(5), RGB(255, 0, 0));
  // An empty slot selects nothing.
  commands().clear();
  browser->ChildMouseDown(BC_FIRST_SLOT + 5, "#TP6", 1, 5, 5);
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(browser->GetSelectionCode(), 23);
  // A double click applies the page's item.
  browser->ChildDblClick(5, "#TP2");
  ASSERT_EQ(Sent(0x1000041a).size(), 1u);
}

TEST_F(BrowserTest, AnEmptyCategoryShowsNothingAndSelectsNothing) {
  MakeGallery(2, {{"Full", 0, Entries(3, "f")}, {"Empty", 1, {}}});
  Bind(2);
  ChooseGroup(1);
  EXPECT_EQ(browser->GetSelectionCode(), 0);
  EXPECT_FALSE(ChildEnabled(BC_SCROLL));
  for (int code = BC_FIRST_SLOT; code <= BC_LAST_SLOT; ++code) EXPECT_EQ(browser->SlotSize(code).cx, 0);
  EXPECT_STREQ(browser->GetCaption(), "Empty");
  ChooseGroup(0);
  EXPECT_EQ(browser->GetSelectionCode(), 4);
  ASSERT_FALSE(Sent(0x10000400).empty());
  EXPECT_EQ(Sent(0x10000400).back().value, (1 << 16) | 4);
}

TEST_F(BrowserTest, ThumbnailsOfOtherSizesAreCentredAndAMissingOneLeavesItsSlotEmpty) {
  MakeGallery(7, {{"Pictures", 0, Entries(3, "b", "background")}});
  WriteThumbnail("system\\background\\b1.gif", 50, 30, {0x0000FF});
  WriteThumbnail("system\\background\\b2.gif", 30, 50, {0x0000FF});
  std::filesystem::remove(AppPath(app->path(), "system\\background\\b3.gif"));
  Bind(7);
  EXPECT_EQ(browser->SlotSize(4).cy, 30);
  EXPECT_EQ(browser->SlotSize(5).cx, 30);
  EXPECT_EQ(browser->SlotSize(6).cx, 0);
  HWND picture = browser->GetChildImageHWND(4);
  UpdateWindow(picture);
  EXPECT_EQ(PlatformGetWindowPixel(picture, 25, 25), RGB(0, 0, 255)) << "image rows 10..39";
}

}  // namespace

namespace {

TEST_F(BrowserTest, TheSkinHoldsTheChildrenInCommandOrder) {
  MakeGallery(2, {{"Group", 0, Entries(1, "p")}});
  Bind(2);
  const char* const names[BC_CHILD_COUNT] = {
      "|Scr",  "UpBut", "DownBut", "edit",  "#TP1",  "#TP2",  "#TP3",     "#TP4",     "#TP5",
      "#TP6",  "#TP7",  "#TP8",    "#TP9",  "#TP10", "#TP11", "#TP12",    "#TP13",    "#TP14",
      "#TP15", "#TP16", "#TP17",   "#TP18", "#Combox1", "Combox2", "#StaticT", "#PageNum", "#Title",
  };
  for (int index = 0; index < BC_CHILD_COUNT; ++index) EXPECT_EQ(browser->GetChildByName(names[index]), index);
  RECT slot = {};
  for (int code = BC_FIRST_SLOT; code <= BC_LAST_SLOT; ++code) {
    browser->GetChildRect(code, &slot);
    EXPECT_EQ(slot.right - slot.left + 1, kThumbnailSize);
    EXPECT_EQ(slot.bottom - slot.top + 1, kThumbnailSize);
  }
  // The category list opens below the caption, wide from the caption to the list button.
  RECT caption = {}, button = {}, list = {};
  browser->GetChildRect(BC_CAPTION, &caption);
  browser->GetChildRect(BC_LIST_BUTTON, &button);
  GetWindowRect(browser->GetGroupList(), &list);
  EXPECT_EQ(list.right - list.left, button.right - caption.left + 2);
  EXPECT_EQ(list.bottom - list.top, 16);
}

}  // namespace
