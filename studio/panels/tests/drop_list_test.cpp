// Drop lists: flat scroll bar, picture drawing, keys, scrolling, choice, closing, and the
// line-style strip cut from a fixture file.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/image.h"
#include "panels/drop_list.h"
#include "panels/flat_scroll.h"
#include "panels/line_width_list.h"
#include "platform/controls.h"
#include "support/panel_fixture.h"

namespace {

// A panel window that hands its messages to its drop list first, as panels do.
LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The pointer is null until the fixture has stored it, so messages sent during CreateWindowEx
  // fall through to DefWindowProc.
  auto* drop = reinterpret_cast<CDropList*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  unsigned long result = 0;
  // Going through long brings the sign back before widening: the -2 that answers a key would
  // otherwise become a large positive number where LRESULT is wider than long.
  if (drop && drop->Handle(msg, wParam, lParam, &result)) return static_cast<LRESULT>(static_cast<long>(result));
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Stands in for the main frame's pop-up list procedure: a list's scroll goes to its panel,
// then to the list itself.
WNDPROC g_listProc = nullptr;
LRESULT CALLBACK ForwardingListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The list's handle travels in lParam so that the panel can tell which list scrolled.
  // SendMessage returns before the list's own procedure runs, so the panel handles the scroll
  // first.
  if (msg == WM_VSCROLL) SendMessage(GetParent(hwnd), WM_VSCROLL, wParam, reinterpret_cast<LPARAM>(hwnd));
  return CallWindowProc(g_listProc, hwnd, msg, wParam, lParam);
}

// Turns a picture pixel, with blue in its lowest byte, into a COLORREF, with red in the lowest.
// Bgr(0x00400030) takes 0x40 as red and 0x30 as blue, giving RGB(64, 0, 48).
COLORREF Bgr(DWORD bgra) { return RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF); }

// Hosts a drop list in a real child window whose procedure offers it each message first. The two
// callbacks record what the list reports: chosen collects the items in order and covered holds the
// last open state.
class DropListTest : public PanelFixture {
 protected:
  DropListTest() {
    // The initialiser of a static local runs once per process. The constructor runs for each test,
    // and registering the same class name again would fail.
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = &PanelProc;
      wc.lpszClassName = "PanelsDropListHost";
      return RegisterClass(&wc) != 0;
    }();
    (void)registered;
    panel = CreateWindowEx(0, "PanelsDropListHost", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, main->hwnd(), nullptr,
                           nullptr, nullptr);
    SetWindowLongPtr(panel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&drop));
    drop.onChoose = [this](int item) { chosen.push_back(item); };
    drop.onOpenChanged = [this](bool open) { covered = open; };
  }
  // A destructor's body runs before the members are destroyed, so the messages that DestroyWindow
  // sends still reach a live drop.
  ~DropListTest() override { DestroyWindow(panel); }

  // Five items 20 high, 3 visible: plain colours, the selected picture a darker one.
  void FillPictures() {
    drop.Create(panel, nullptr, {10, 40, 120, 62}, true, 20);
    for (int i = 0; i < 5; ++i) {
      // Item i has blue 0x10 * (i + 1), and its normal picture also has red 0x40. Item 2 is
      // 0x00400030 normally and 0x00000030 when selected, so one pixel tells both the item and its
      // state.
      std::vector<DWORD> normal(40 * 20, 0x00000010u * static_cast<DWORD>(i + 1) + 0x00400000u);
      std::vector<DWORD> selected(40 * 20, 0x00000010u * static_cast<DWORD>(i + 1));
      EXPECT_EQ(drop.AddPictureItem(normal.data(), selected.data(), 40, 20), i);
    }
    drop.Finish(3);
  }
  // Sends the panel a hand-made WM_DRAWITEM aimed at a white memory bitmap and returns one pixel
  // of the result. White coming back means that nothing was drawn there, since none of the
  // pictures from FillPictures is white.
  COLORREF DrawnPixel(UINT item, UINT action, UINT state) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 20);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 40, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = item;
    dis.itemAction = action;
    dis.itemState = state;
    dis.hwndItem = drop.list();
    dis.hDC = dc;
    dis.rcItem = all;
    EXPECT_EQ(SendMessage(panel, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis)), 1);
    COLORREF pixel = GetPixel(dc, 5, 5);
    // The old bitmap goes back in first, because GDI does not delete a bitmap that is still
    // selected.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixel;
  }
  // Asks the panel what a list box asks its owner on a key press: the key is in the low word and
  // the current item in the high word. A reply of -2 tells the list box that the owner has dealt
  // with the key and it should do nothing more.
  LRESULT Key(int vk) {
    return SendMessage(panel, WM_VKEYTOITEM, MAKEWPARAM(vk, drop.Selection()), reinterpret_cast<LPARAM>(drop.list()));
  }

  HWND panel;
  CDropList drop;
  std::vector<int> chosen;
  bool covered = false;
};

TEST_F(DropListTest, FlatBarShowsOnlyWhenRowsDoNotFit) {
  // max is the highest scroll position, so 0 leaves nowhere to scroll to and the window must not
  // have WS_VSCROLL.
  struct Case { int max; bool shown; } cases[] = {{0, false}, {2, true}};
  for (const Case& c : cases) {
    HWND bars = CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 60, panel, nullptr, nullptr, nullptr);
    ASSERT_TRUE(InitFlatScrollBar(&bars, c.max));
    EXPECT_EQ((GetWindowLong(bars, GWL_STYLE) & WS_VSCROLL) != 0, c.shown) << c.max;
    // low and high start at -1, so a range query that wrote nothing could not pass for a range
    // starting at 0.
    int value = 0, low = -1, high = -1;
    FlatSB_GetScrollProp(bars, WSB_PROP_CXVSCROLL, &value);
    EXPECT_EQ(value, 12);
    FlatSB_GetScrollProp(bars, WSB_PROP_CYVSCROLL, &value);
    EXPECT_EQ(value, 12);
    FlatSB_GetScrollProp(bars, WSB_PROP_CYVTHUMB, &value);
    EXPECT_EQ(value, 12);
    FlatSB_GetScrollProp(bars, WSB_PROP_VSTYLE, &value);
    EXPECT_EQ(value, FSB_ENCARTA_MODE);
    FlatSB_GetScrollRange(bars, SB_VERT, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, c.max);
    EXPECT_EQ(FlatSB_GetScrollPos(bars, SB_VERT), 0);
    DestroyWindow(bars);
  }
  HWND gone = nullptr;
  EXPECT_FALSE(InitFlatScrollBar(&gone, 3));
}

TEST_F(DropListTest, APictureListWhoseRowsFitHasNoBar) {
  drop.Create(panel, nullptr, {10, 40, 120, 62}, true, 20);
  std::vector<DWORD> pixels(40 * 20, 0x00808080u);
  for (int i = 0; i < 3; ++i) drop.AddPictureItem(pixels.data(), pixels.data(), 40, 20);
  drop.Finish(3);
  EXPECT_EQ(GetWindowLong(drop.list(), GWL_STYLE) & WS_VSCROLL, 0);
  // Three rows fit in three visible ones; a fourth is enough to bring the bar, which puts the
  // limit between 3 and 4.
  CDropList more;
  more.Create(panel, nullptr, {10, 40, 120, 62}, true, 20);
  for (int i = 0; i < 4; ++i) more.AddPictureItem(pixels.data(), pixels.data(), 40, 20);
  more.Finish(3);
  EXPECT_NE(GetWindowLong(more.list(), GWL_STYLE) & WS_VSCROLL, 0);
}

TEST_F(DropListTest, PictureItemsDrawTheirNormalOrSelectedPicture) {
  FillPictures();
  EXPECT_EQ(SendMessage(drop.list(), LB_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(drop.Selection(), 0);
  EXPECT_EQ(SendMessage(drop.list(), LB_GETITEMDATA, 2, 0), reinterpret_cast<LRESULT>(drop.normalBitmaps[2]));
  EXPECT_FALSE(IsWindowVisible(drop.list()));
  // The third case has no ODS_SELECTED, yet expects the selected picture: a focus action alone is
  // enough to draw it. Item -1 is what a list box sends when it has no item to draw; the message
  // must still be answered with 1, and the background stays white.
  struct Case { UINT item, action, state; COLORREF pixel; } cases[] = {
      {2, ODA_DRAWENTIRE, 0, Bgr(0x00400030)}, {2, ODA_SELECT, ODS_SELECTED, Bgr(0x00000030)},
      {3, ODA_FOCUS, 0, Bgr(0x00000040)},     {static_cast<UINT>(-1), ODA_DRAWENTIRE, 0, RGB(255, 255, 255)}};
  for (const Case& c : cases) EXPECT_EQ(DrawnPixel(c.item, c.action, c.state), c.pixel) << c.item;
}

TEST_F(DropListTest, KeysMoveChooseAndClose) {
  FillPictures();
  drop.Open();
  EXPECT_TRUE(covered);
  EXPECT_EQ(Key(VK_DOWN), -2);
  EXPECT_EQ(Key(VK_DOWN), -2);
  EXPECT_EQ(drop.Selection(), 2);
  // Moving the selection reports nothing; a choice is reported when Return is pressed.
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(Key(VK_UP), -2);
  // Two steps down and one up leave the selection on item 1, which is what Return reports.
  EXPECT_EQ(Key(VK_RETURN), -2);
  EXPECT_EQ(chosen, std::vector<int>{1});
  EXPECT_FALSE(drop.IsOpen());
  EXPECT_FALSE(covered);
  drop.Open();
  // Escape closes the list without a report, so chosen still holds just the earlier 1.
  EXPECT_EQ(Key(VK_ESCAPE), -2);
  EXPECT_EQ(chosen, std::vector<int>{1});
  EXPECT_FALSE(IsWindowVisible(drop.list()));
}

TEST_F(DropListTest, ScrollMovesTheFlatBarWithTheList) {
  WNDCLASS listClass{};
  // ForwardingListProc passes its messages on to g_listProc, so the pointer must be set before
  // Create gets the procedure: a window receives messages while it is still being created.
  GetClassInfo(nullptr, "LISTBOX", &listClass);
  g_listProc = listClass.lpfnWndProc;
  drop.Create(panel, nullptr, {10, 40, 120, 62}, true, 20, &ForwardingListProc);
  std::vector<DWORD> pixels(40 * 20, 0x00808080u);
  for (int i = 0; i < 6; ++i) drop.AddPictureItem(pixels.data(), pixels.data(), 40, 20);
  drop.Finish(3);
  drop.Open();
  // Six rows with three visible give top rows 0 to 3, and each case starts where the one before
  // ended. A page down from 0 reaches 3, the end. The thumb codes carry an absolute position in
  // the high word, so MAKEWPARAM(SB_THUMBTRACK, 2) goes to 2 from wherever the list was.
  struct Case { WPARAM code; int pos; } cases[] = {
      {SB_LINEDOWN, 1}, {SB_LINEUP, 0}, {SB_PAGEDOWN, 3}, {SB_PAGEUP, 0}, {MAKEWPARAM(SB_THUMBTRACK, 2), 2},
      {MAKEWPARAM(SB_THUMBPOSITION, 1), 1}};
  for (const Case& c : cases) {
    SendMessage(drop.list(), WM_VSCROLL, c.code, 0);
    // The flat bar and the list box each hold a position of their own, so both are read after each
    // scroll.
    EXPECT_EQ(FlatSB_GetScrollPos(drop.list(), SB_VERT), c.pos) << c.code;
    EXPECT_EQ(SendMessage(drop.list(), LB_GETTOPINDEX, 0, 0), c.pos);
  }
  // Only the list's own scroll messages move its bar.
  EXPECT_EQ(SendMessage(panel, WM_VSCROLL, SB_LINEDOWN, 0), 0);
}

// A child of the panel made after the list, lying where the list opens: red all over.
HWND RedChildOver(HWND panel, const RECT& r) {
  static bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &DefWindowProc;
    // Once the class is registered the system owns its background brush, so the brush is not
    // deleted here.
    wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
    wc.lpszClassName = "PanelsDropListCover";
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  return CreateWindowEx(0, "PanelsDropListCover", "", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                        r.bottom - r.top, panel, nullptr, nullptr, nullptr);
}

TEST_F(DropListTest, AnOpenListLiesAboveTheChildrenItOverlaps) {
  FillPictures();
  HWND cover = RedChildOver(panel, {0, 30, 200, 120});
  // Lets the cover paint itself first, so the list opens over pixels that are already red.
  Pump();
  drop.Open();
  Pump();
  // GW_CHILD returns the child at the top of the Z order.
  EXPECT_EQ(GetWindow(panel, GW_CHILD), drop.list());
  // White would mean an unpainted row and red the cover showing through. The exact colour does not
  // matter, because the repaints below are compared with this sample.
  const COLORREF firstRow = PlatformGetWindowPixel(drop.list(), 20, 5);
  EXPECT_NE(firstRow, RGB(255, 255, 255));
  EXPECT_NE(firstRow, RGB(255, 0, 0));
  // Whoever repaints, the list stays on top.
  for (HWND repainted : {cover, panel}) {
    RedrawWindow(repainted, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    Pump();
    EXPECT_EQ(PlatformGetWindowPixel(drop.list(), 20, 5), firstRow);
    // The cover spans x 0 to 200 and y 30 to 120, so (5, 35) is inside it but outside the
    // rectangle from (10, 40) given to Create. Red there shows that the cover was repainted and
    // not simply hidden.
    EXPECT_EQ(PlatformGetWindowPixel(panel, 5, 35), RGB(255, 0, 0));
  }
  DestroyWindow(cover);
}

TEST_F(DropListTest, AClickOnAnItemChoosesItAndCloses) {
  FillPictures();
  drop.Open();
  Pump();
  // Rows are 20 high, so y = 30 is the middle of the row from 20 to 39, which is item 1.
  POINT p{20, 20 + 10};  // second row
  ClientToScreen(drop.list(), &p);
  PlatformAdvanceTestClock(2000);
  PlatformInjectClick(p.x, p.y, 1);
  Pump();
  EXPECT_EQ(chosen, std::vector<int>{1});
  EXPECT_FALSE(drop.IsOpen());
  // Sending the message by hand runs the drop list's teardown while the panel window itself
  // remains. The failed property query afterwards shows that the flat bar is gone from the list.
  SendMessage(panel, WM_DESTROY, 0, 0);
  int value = 0;
  EXPECT_FALSE(FlatSB_GetScrollProp(drop.list(), WSB_PROP_CXVSCROLL, &value));
}

// Uses drop just as storage for the DCs, bitmaps and pixel pointers that BuildLineWidthList fills
// in. The items go into a separate list box made in SetUp, which starts visible so that a build's
// hiding it can be seen.
class LineListTest : public DropListTest {
 protected:
  // A strip of `w` x `h` whose pixel (x, y) is a colour made from x and y.
  static void WriteStrip(int w, int h) {
    CreateDirectory("system", nullptr);
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        // Red tells the two halves of the strip apart: 0 on the left, where the normal pictures
        // come from, and 255 on the right, where the selected ones do.
        p[0] = x < 120 ? 0 : 255;
        // Green tells the bands apart. Rows 1 to 15 give 0, rows 16 to 30 give 32, and row 120
        // gives (119 / 15) * 32 = 224, which still fits a byte. Row 0 also gives 0, since -1 / 15
        // truncates to 0.
        p[1] = static_cast<unsigned char>(((y - 1) / 15) * 32);
        p[2] = 80;
      }
    imaging::Image* image = imaging::CreateImage(w, h, "RGB", rgb.data());
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(imaging::WriteImage(image, kLineStripFile));
    imaging::DestroyImages(image);
  }
  int Build() {
    HWND owner = panel;
    return BuildLineWidthList(&owner, &list, drop.normalDcs, drop.normalBitmaps, drop.normalBits, drop.selectedDcs,
                              drop.selectedBitmaps, drop.selectedBits);
  }
  void SetUp() override {
    list = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED, 0, 0, 120, 60, panel, nullptr,
                          nullptr, nullptr);
  }
  HWND list = nullptr;
};

TEST_F(LineListTest, EightItemsOfFifteenFromTheStrip) {
  // One row at the top and eight bands of 15 make the height of 121.
  WriteStrip(239, 121);
  EXPECT_EQ(Build(), 0);
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 8);
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, static_cast<WPARAM>(k), 0), 15);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(k), 0),
              reinterpret_cast<LRESULT>(drop.normalBitmaps[k]));
    BITMAP info{};
    GetObject(drop.normalBitmaps[k], sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 118);
    EXPECT_EQ(info.bmHeight, 15);
    // Row 7 is well inside a 15-row picture, so an item cut from the wrong band shows the wrong
    // green: item 3 must have 96.
    EXPECT_EQ(GetPixel(drop.normalDcs[k], 3, 7), RGB(0, k * 32, 80)) << k;
    EXPECT_EQ(GetPixel(drop.selectedDcs[k], 3, 7), RGB(255, k * 32, 80)) << k;
  }
  // A second build replaces the pictures.
  HBITMAP first = drop.normalBitmaps[0];
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  Build();
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 8);
  // GetObjectType returns 0 for a handle that is no longer a GDI object, so this shows that the
  // array holds a live bitmap after the rebuild.
  EXPECT_NE(GetObjectType(drop.normalBitmaps[0]), 0u);
  (void)first;
}

TEST_F(LineListTest, AMissingOrSmallStripLeavesTheListUntouched) {
  // Build returns 0 here as it does after a full build, so the item count is what tells the two
  // apart.
  EXPECT_EQ(Build(), 0);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
  // The height is that of the full strip and just the width falls short, so being too narrow is
  // enough to be turned down.
  WriteStrip(200, 121);
  EXPECT_EQ(Build(), 0);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
  // A successful build hides the list, so a visible one shows that the build stopped before
  // touching it.
  EXPECT_TRUE(IsWindowVisible(list));
}

}  // namespace
