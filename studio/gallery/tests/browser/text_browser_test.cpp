// The Text page's browser: screens of nine, animated thumbnails of any size on timer 2 (test
// clock), the category list and what it tells the main window.
#include "browser_fixture.h"

namespace {

// A click that picks an entry sends this command, with the entry's number from 1 in the high word
// and the slot code in the low word.
constexpr int kChosen = 0x10000400;
// Sent by a double click, with the value 0.
constexpr int kApply = 0x1000041e;

// Adds to the common fixture a clock that moves only when a test advances it, and the one browser
// under test. Animation steps therefore fall on exact milliseconds and do not depend on the speed
// of the machine.
class TextBrowserTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    PlatformUseTestClock(TRUE);
  }
  // The browser goes first because it was created on the parent window and the gallery that the
  // base fixture provides. A test that has closed its browser sets the pointer to null, and this
  // step is then skipped.
  void TearDown() override {
    if (text) {
      text->Close();
      delete text;
      text = nullptr;
    }
    BrowserTest::TearDown();
    PlatformUseTestClock(FALSE);
  }

  // n entries "t1".."tn" whose icons are 104 x 50 pictures of one colour each.
  static std::vector<TestEntry> TextEntries(int n, const std::string& prefix = "t") {
    std::vector<TestEntry> entries = Entries(n, prefix, "textanim");
    for (size_t k = 0; k < entries.size(); ++k)
      WriteThumbnail(entries[k].icon, kTextThumbnailWidth, kTextThumbnailHeight, {Colour(static_cast<int>(k))});
    return entries;
  }
  // A distinct colour for each index, so one pixel tells which entry a slot shows: Colour(0) is
  // 0x102030 and Colour(1) is 0x102841.
  static DWORD Colour(int k) { return 0x102030u + 0x000811u * static_cast<DWORD>(k); }

  // Builds gallery 3 from the groups, then creates, initialises, loads and shows the browser in
  // that order. The messages this causes are handled before the test looks at anything.
  void BindText(const std::vector<TestGroup>& groups) {
    MakeGallery(3, groups, false);
    text = new CTextGalleryBrowser;
    ASSERT_NE(text->Create(parent, 0, 0, "CntData", "TG.cnt"), nullptr);
    text->Init();
    text->LoadGallery("Text styles");
    text->ShowContent(SW_SHOW);
    Pump();
  }
  // Advancing the clock only makes the timer due; the messages have to be pumped before the
  // browser draws the next frame.
  void Tick(DWORD ms = kTextAnimationPeriod) {
    PlatformAdvanceTestClock(ms);
    Pump();
  }
  bool TextChildEnabled(int index) { return IsWindowEnabled(text->GetChildResponseHWND(index)) != 0; }
  // LB_SETCURSEL sends no notification to the list's owner, so the one that a user's choice would
  // cause is sent by hand.
  void ChooseRow(int row) {
    HWND list = text->GetGroupList();
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessage(text->GetHWND(), WM_COMMAND, MAKEWPARAM(10, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  }

  CTextGalleryBrowser* text = nullptr;
};

TEST_F(TextBrowserTest, NineEntriesMakeOneScreenAndTenMakeTwo) {
  struct Case {
    int entries;
    const char* pageText;
    int lastScreen;
    int shownOnLast;
  };
  // Nine entries just fill a screen, the tenth opens a second one with a single slot in use, and
  // an empty category still counts as page 1 of 1.
  for (Case c : {Case{9, "1/1", 0, 9}, Case{10, "1/2", 1, 1}, Case{0, "1/1", 0, 0}}) {
    BindText({{"Styles", 0, TextEntries(c.entries)}});
    EXPECT_STREQ(text->GetPageText(), c.pageText) << c.entries;
    EXPECT_EQ(text->GetLastScreen(), c.lastScreen) << c.entries;
    bool several = c.lastScreen > 0;
    EXPECT_EQ(TextChildEnabled(TC_SCROLL), several) << c.entries;
    EXPECT_EQ(TextChildEnabled(TC_DOWN), several) << c.entries;
    EXPECT_FALSE(TextChildEnabled(TC_UP)) << c.entries;
    EXPECT_FALSE(TextChildEnabled(TC_PAGE_NUMBER));
    // An empty slot reports a width of 0, which is how these tests tell it from a filled one.
    EXPECT_EQ(text->SlotSize(TC_FIRST_SLOT).cx, c.entries > 0 ? kTextThumbnailWidth : 0) << c.entries;
    if (several) {
      text->ChildClick(TC_DOWN, "DownBut");
      EXPECT_EQ(text->GetScreen(), 1);
      EXPECT_STREQ(text->GetPageText(), "2/2");
      EXPECT_TRUE(TextChildEnabled(TC_UP));
      EXPECT_FALSE(TextChildEnabled(TC_DOWN));
      EXPECT_EQ(text->SlotPixel(TC_FIRST_SLOT, 50, 25), Colour(9)) << "entry 10 heads the second screen";
    }
    for (int slot = 0; slot < kTextBrowserSlots; ++slot)
      EXPECT_EQ(text->SlotSize(TC_FIRST_SLOT + slot).cx, slot < c.shownOnLast ? kTextThumbnailWidth : 0)
          << c.entries << " slot " << slot;
    // A click names the entry (selection code - 2) and the slot code.
    commands().clear();
    // With ten entries the second screen is showing, so the first slot holds entry 1 * 9 + 1 = 10.
    // Its selection code is 9 plus the first slot's 3, which is 12, and 12 - 2 gives 10 again.
    text->ChildClick(TC_FIRST_SLOT, "#TP1");
    if (c.entries > 0) {
      ASSERT_EQ(Sent(kChosen).size(), 1u);
      EXPECT_EQ(Sent(kChosen)[0].value, ((c.lastScreen * 9 + 1) << 16) | TC_FIRST_SLOT) << c.entries;
      EXPECT_EQ(text->GetSelectionCode(), c.lastScreen * 9 + TC_FIRST_SLOT);
    } else {
      EXPECT_TRUE(Sent(kChosen).empty());
    }
    // Each case binds a browser of its own, so this one is closed here; the null keeps TearDown
    // from closing it twice.
    text->Close();
    delete text;
    text = nullptr;
  }
}

TEST_F(TextBrowserTest, TheScrollBarAndButtonsMoveBetweenScreens) {
  BindText({{"Styles", 0, TextEntries(20)}});
  EXPECT_STREQ(text->GetPageText(), "1/3");
  // The click carries no position, so the value has to be in the scroll bar before the browser is
  // told about it.
  text->SetChildScrollValue(TC_SCROLL, 2);
  text->ChildClick(TC_SCROLL, "|Scr");
  EXPECT_EQ(text->GetScreen(), 2);
  EXPECT_STREQ(text->GetPageText(), "3/3");
  EXPECT_EQ(text->GetSlotsShown(), 2);
  // Twenty entries fill screens of 9, 9 and 2. The second slot of screen 2 is index 2 * 9 + 1 =
  // 19, and the last slot of screen 1 is index 9 + 8 = 17.
  EXPECT_EQ(text->SlotPixel(TC_FIRST_SLOT + 1, 50, 25), Colour(19));
  EXPECT_EQ(text->SlotSize(TC_FIRST_SLOT + 2).cx, 0);
  text->ChildClick(TC_UP, "UpBut");
  EXPECT_EQ(text->GetScreen(), 1);
  EXPECT_EQ(text->SlotPixel(TC_LAST_SLOT, 50, 25), Colour(17));
  int value = -1;
  // The buttons have to move the bar as well, or its next click would jump to a stale screen.
  text->GetChildScrollValue(TC_SCROLL, &value);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(text->IsAnimationTimerOn(), 1) << "changing screens keeps the animation going";
}

// A press and release of the mouse on a child's own window (what a user's click is) reaches the
// child's click: the screen buttons move and the category button opens the list.
TEST_F(TextBrowserTest, AClickOnTheButtonsWindowsMovesTheScreenAndOpensTheList) {
  BindText({{"Styles", 0, TextEntries(20)}, {"More", 0, TextEntries(2, "m")}});
  auto click = [&](int index) {
    HWND button = text->GetChildResponseHWND(index);
    RECT r{};
    GetWindowRect(button, &r);
    // The cursor position is in screen coordinates and the messages use the button's own, so both
    // are set to a point on the button.
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    Pump();
  };
  struct Case {
    int child;
    int screen, listOpen;
  } const cases[] = {{TC_DOWN, 1, 0}, {TC_DOWN, 2, 0}, {TC_UP, 1, 0}, {TC_LIST_BUTTON, 1, 1}, {TC_LIST_BUTTON, 1, 0}};
  // The cases share one browser, so each starts where the last one ended: screens 0, 1, 2 and back
  // to 1, then the list opened and closed by the same button.
  for (const Case& c : cases) {
    click(c.child);
    EXPECT_EQ(text->GetScreen(), c.screen) << c.child;
    EXPECT_EQ(text->IsListOpen(), c.listOpen) << c.child;
    EXPECT_EQ(IsWindowVisible(text->GetGroupList()) != 0, c.listOpen == 1) << c.child;
  }
}

TEST_F(TextBrowserTest, FramesOfAnySizeAreKeptWholeAndPlayedOnTimerTwo) {
  std::vector<TestEntry> entries = Entries(3, "odd", "textanim");
  BindText({{"Styles", 0, entries}});
  // A low narrow picture, a picture larger than the slot, and one whose second frame covers
  // only a corner: each is kept at its real size and its partial frame laid over the first.
  WriteThumbnail(entries[0].icon, 60, 30, {0xFF0000, 0x00FF00, 0x0000FF});
  WriteThumbnail(entries[1].icon, 150, 80, {0x808080, 0x404040});
  WriteThumbnail(entries[2].icon, 104, 50, {0x112233});
  {
    std::filesystem::path path = AppPath(app->path(), entries[2].icon);
    imaging::Image* list = imaging::ReadImage(path.string().c_str());
    // A second frame of 20 x 10 for a picture of 104 x 50. Loading must lay it over the first
    // frame, not stretch it or show it alone.
    std::vector<unsigned char> corner(20 * 10 * 4, 0xEE);
    imaging::Image* part = imaging::CreateImage(20, 10, "BGRA", corner.data());
    imaging::SetDelay(part, 10);
    imaging::AppendFrame(list, part);
    ASSERT_TRUE(imaging::WriteImage(list, path.string().c_str()));
    imaging::DestroyImages(list);
  }
  // The browser was bound before these pictures were written; this makes it load the slots again.
  text->ResetSelection();
  struct Expect {
    int code;
    int width, height, frames;
  } expect[] = {{3, 60, 30, 3}, {4, 150, 80, 2}, {5, 104, 50, 2}};
  for (const Expect& e : expect) {
    EXPECT_EQ(text->SlotSize(e.code).cx, e.width) << e.code;
    EXPECT_EQ(text->SlotSize(e.code).cy, e.height) << e.code;
    EXPECT_EQ(text->SlotFrameCount(e.code), e.frames) << e.code;
  }
  ASSERT_EQ(text->IsAnimationTimerOn(), 1);
  EXPECT_EQ(text->SlotPixel(3, 30, 15), 0xFF0000u);
  // This point lies outside a slot of 104 x 50, so it can be read only if the larger picture was
  // not cut or scaled.
  EXPECT_EQ(text->SlotPixel(4, 140, 70), 0x808080u);
  EXPECT_EQ(text->SlotPixel(5, 5, 5), 0x112233u);
  // Not before 300 ms of the test clock.
  Tick(kTextAnimationPeriod - 1);
  EXPECT_EQ(text->SlotPixel(3, 30, 15), 0xFF0000u);
  // The last millisecond completes the period, and all slots step together, whatever their number
  // of frames.
  Tick(1);
  EXPECT_EQ(text->SlotPixel(3, 30, 15), 0x00FF00u);
  EXPECT_EQ(text->SlotPixel(4, 140, 70), 0x404040u);
  EXPECT_EQ(text->SlotPixel(5, 5, 5), 0xEEEEEEu) << "the corner frame";
  // The point (5, 5) lies inside the 20 x 10 corner and this one outside it, so the two together
  // show the overlay.
  EXPECT_EQ(text->SlotPixel(5, 60, 30), 0x112233u) << "the rest stays from the first frame";
  // Three frames go round: the third, then the first again, then the second.
  const DWORD wraps[] = {0x0000FF, 0xFF0000, 0x00FF00};
  for (DWORD colour : wraps) {
    Tick();
    EXPECT_EQ(text->SlotPixel(3, 30, 15), colour);
  }
  // The open list stops the animation; closing it starts it again.
  text->ChildClick(TC_LIST_BUTTON, "Combox2");
  EXPECT_EQ(text->IsListOpen(), 1);
  EXPECT_EQ(text->IsAnimationTimerOn(), 0);
  EXPECT_FALSE(TextChildEnabled(TC_FIRST_SLOT));
  // A whole period passes with the list open and the green frame stays. After closing, the next
  // period gives blue, so the animation goes on from where it stood.
  Tick();
  EXPECT_EQ(text->SlotPixel(3, 30, 15), 0x00FF00u);
  text->Click();
  EXPECT_EQ(text->IsListOpen(), 0);
  EXPECT_TRUE(TextChildEnabled(TC_FIRST_SLOT));
  Tick();
  EXPECT_EQ(text->SlotPixel(3, 30, 15), 0x0000FFu);
  // Leaving the page stops it.
  text->SetAnimationTimer(0);
  Tick();
  EXPECT_EQ(text->SlotPixel(3, 30, 15), 0x0000FFu);
}

TEST_F(TextBrowserTest, AnUnreadableThumbnailEmptiesOnlyItsSlot) {
  std::vector<TestEntry> entries = TextEntries(4);
  // Two ways to fail: a file that is no picture, and an entry whose file does not exist. Both
  // entries still count among the slots shown, so those behind them do not move up.
  WriteFile(entries[1].icon, "not a picture");
  entries[2].icon = "system\\textanim\\missing.gif";
  BindText({{"Styles", 0, entries}});
  EXPECT_EQ(text->GetSlotsShown(), 4);
  EXPECT_EQ(text->SlotPixel(TC_FIRST_SLOT, 50, 25), Colour(0));
  EXPECT_EQ(text->SlotSize(TC_FIRST_SLOT + 1).cx, 0);
  EXPECT_EQ(text->SlotSize(TC_FIRST_SLOT + 2).cx, 0);
  EXPECT_EQ(text->SlotPixel(TC_FIRST_SLOT + 3, 50, 25), Colour(3)) << "loading goes on after a failure";
  // The slot that follows keeps its own entry: a click there names entry 4.
  commands().clear();
  // The fourth slot has code 3 + 3 = 6, and 6 - 2 names entry 4.
  text->ChildClick(TC_FIRST_SLOT + 3, "#TP4");
  ASSERT_EQ(Sent(kChosen).size(), 1u);
  EXPECT_EQ(HIWORD(Sent(kChosen)[0].value), 4);
}

TEST_F(TextBrowserTest, TheCategoryListShowsAGroupAndSelectsItsFirstEntry) {
  BindText({{"Colour", 0, TextEntries(3, "c")}, {"Empty", 1, {}}, {"Motion", 0, TextEntries(12, "m")}});
  EXPECT_STREQ(text->GetCaption(), "Colour");
  EXPECT_EQ(SendMessage(text->GetGroupList(), LB_GETCOUNT, 0, 0), 3);
  text->ChildClick(TC_CAPTION, "#Combox1");
  ASSERT_EQ(text->IsListOpen(), 1);
  commands().clear();
  // Choosing a row does several things at once: it closes the list, restarts the animation, goes
  // to the first screen and reports the first entry as chosen.
  ChooseRow(2);
  EXPECT_EQ(text->IsListOpen(), 0);
  EXPECT_EQ(text->IsAnimationTimerOn(), 1);
  EXPECT_EQ(text->GetGroup(), 2);
  EXPECT_STREQ(text->GetCaption(), "Motion");
  EXPECT_STREQ(text->GetPageText(), "1/2");
  ASSERT_EQ(Sent(kChosen).size(), 1u);
  EXPECT_EQ(Sent(kChosen)[0].value, (1 << 16) | TC_FIRST_SLOT);
  EXPECT_EQ(text->SlotPixel(TC_FIRST_SLOT, 50, 25), Colour(0));
  // An empty category shows nothing and selects nothing.
  commands().clear();
  ChooseRow(1);
  EXPECT_EQ(text->GetSlotsShown(), 0);
  for (int code = TC_FIRST_SLOT; code <= TC_LAST_SLOT; ++code) EXPECT_EQ(text->SlotSize(code).cx, 0);
  EXPECT_TRUE(Sent(kChosen).empty());
  EXPECT_STREQ(text->GetPageText(), "1/1");
  // Keys in the list: Down moves the row, Enter takes it, Esc only closes.
  text->ChildClick(TC_LIST_BUTTON, "Combox2");
  HWND list = text->GetGroupList();
  // The answer -2 tells the list box that its owner has dealt with the key. Without it the list
  // would move the row a second time.
  EXPECT_EQ(SendMessage(text->GetHWND(), WM_VKEYTOITEM, VK_DOWN, reinterpret_cast<LPARAM>(list)), -2);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  SendMessage(text->GetHWND(), WM_VKEYTOITEM, VK_RETURN, reinterpret_cast<LPARAM>(list));
  EXPECT_STREQ(text->GetCaption(), "Motion");
  EXPECT_EQ(text->IsListOpen(), 0);
  text->ChildClick(TC_LIST_BUTTON, "Combox2");
  // Up moves the row to the empty category without taking it, which gives Esc something to
  // discard.
  SendMessage(text->GetHWND(), WM_VKEYTOITEM, VK_UP, reinterpret_cast<LPARAM>(list));
  SendMessage(text->GetHWND(), WM_VKEYTOITEM, VK_ESCAPE, reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(text->IsListOpen(), 0);
  EXPECT_EQ(text->GetGroup(), 2) << "Esc keeps the shown category";
  // A new project starts from the first category, first screen.
  text->ChildClick(TC_DOWN, "DownBut");
  // The second screen of Motion was opened first, so there is a screen, a category and a selection
  // to go back from.
  text->SetScreen(0);
  text->ResetSelection();
  EXPECT_EQ(text->GetGroup(), 0);
  EXPECT_STREQ(text->GetCaption(), "Colour");
  EXPECT_EQ(text->GetSelectionCode(), 3);
  EXPECT_STREQ(text->GetPageText(), "1/1");
}

TEST_F(TextBrowserTest, ADoubleClickAppliesAndAnEmptySlotDoesNothing) {
  BindText({{"Styles", 0, TextEntries(2)}});
  commands().clear();
  text->ChildDblClick(TC_FIRST_SLOT + 1, "#TP2");
  ASSERT_EQ(Sent(kApply).size(), 1u);
  // The command does not name an entry, so its receiver has to know the choice already.
  EXPECT_EQ(Sent(kApply)[0].value, 0);
  commands().clear();
  // Only two slots are filled, so the sixth is empty and neither kind of click may send anything.
  text->ChildDblClick(TC_FIRST_SLOT + 5, "#TP6");
  text->ChildClick(TC_FIRST_SLOT + 5, "#TP6");
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(text->ChildMouseDown(TC_FIRST_SLOT, "#TP1", 2, 5, 5), 0) << "only the left button is handled";
}

}  // namespace
