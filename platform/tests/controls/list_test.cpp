#include <algorithm>
#include <string>
#include <vector>

#include "controls_fixture.h"

namespace controls_test {
namespace {

class ListTest : public ControlsTest {
 protected:
  HWND List(DWORD style, int count) {
    HWND list = Child("LISTBOX", "", style | WS_BORDER | LBS_NOINTEGRALHEIGHT, 10, 10, 150, 120, 200);
    for (int i = 0; i < count; ++i) {
      std::string text = "item " + std::to_string(i);
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    return list;
  }
  static int ItemHeight(HWND list) { return static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0)); }
};

TEST_F(ListTest, KeysAndMouseSelectAndNotify) {
  HWND list = List(LBS_NOTIFY | WS_VSCROLL, 20);
  SetFocus(list);
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
  Key(VK_DOWN);
  Key(VK_END);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 19);
  EXPECT_GT(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);  // scrolled to show it
  EXPECT_EQ(GetScrollPos(list, SB_VERT), SendMessage(list, LB_GETTOPINDEX, 0, 0));
  Key(VK_HOME);
  Log().clear();
  int h = ItemHeight(list);
  Click(list, 20, 2 * h + h / 2);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Codes(200), std::vector<UINT>{LBN_SELCHANGE});
  Click(list, 20, 2 * h + h / 2);  // second press within the double-click time
  EXPECT_EQ(Codes(200).back(), static_cast<UINT>(LBN_DBLCLK));
}

TEST_F(ListTest, MessagesKeepItemsInOrder) {
  HWND list = List(LBS_SORT, 0);
  for (const char* text : {"pear", "Apple", "fig"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  char text[32];
  SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Apple");
  EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("FI")), 1);
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("pea")), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, 2, 77), 0);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 2, 0), 77);
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);  // the selection follows its item
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 5, 0), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 9, 0), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), -1);
}

TEST_F(ListTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheParent) {
  Answer() = [](UINT msg, WPARAM, LPARAM lParam) -> LRESULT {
    if (msg == WM_MEASUREITEM) reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 30;
    if (msg == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      HBRUSH brush = CreateSolidBrush(dis->itemState & ODS_SELECTED ? RGB(255, 0, 0) : RGB(0, 0, 255));
      FillRect(dis->hDC, &dis->rcItem, brush);
      DeleteObject(brush);
      return TRUE;
    }
    return 0;
  };
  HWND list = Child("LISTBOX", "", LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, 10, 10, 100, 100, 201);
  ASSERT_EQ(Notes(WM_MEASUREITEM).size(), 1u);
  EXPECT_EQ(ItemHeight(list), 30);
  for (LPARAM data : {11, 12}) SendMessage(list, LB_ADDSTRING, 0, data);
  SendMessage(list, LB_SETCURSEL, 1, 0);
  Log().clear();
  UpdateWindow(list);
  auto drawn = Notes(WM_DRAWITEM);
  ASSERT_EQ(drawn.size(), 2u);
  auto* second = reinterpret_cast<DRAWITEMSTRUCT*>(drawn[1].lParam);
  (void)second;  // the record lives only during the call; check its effect instead
  EXPECT_EQ(PlatformGetWindowPixel(list, 5, 5), RGB(0, 0, 255));
  EXPECT_EQ(PlatformGetWindowPixel(list, 5, 35), RGB(255, 0, 0));
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 12);
}

TEST_F(ListTest, KeyboardInputGoesToTheParentFirst) {
  HWND list = List(LBS_WANTKEYBOARDINPUT | LBS_NOTIFY, 5);
  SendMessage(list, LB_SETCURSEL, 1, 0);
  SetFocus(list);
  struct Case {
    UINT key;
    LRESULT answer;
    int selection;
    bool selChange;
  } const cases[] = {
      {VK_DOWN, -2, 1, false},  {VK_DOWN, -1, 2, true},    {VK_DOWN, 2, 3, true},
      {VK_ESCAPE, 0, 3, false}, {VK_RETURN, 0, 3, false}, {VK_END, -1, 4, true},
  };
  for (const Case& c : cases) {
    Log().clear();
    Answer() = [&](UINT msg, WPARAM, LPARAM) -> LRESULT { return msg == WM_VKEYTOITEM ? c.answer : 0; };
    Key(c.key);
    auto asked = Notes(WM_VKEYTOITEM);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(LOWORD(asked[0].wParam), c.key);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), c.selection) << c.key << " " << c.answer;
    EXPECT_EQ(!Codes(200).empty(), c.selChange) << c.key << " " << c.answer;
  }
}

// A desktop list box shows its bar only while items lie out of view; LBS_DISABLENOSCROLL keeps
// it (disabled), and a list made without WS_VSCROLL never gets one.
TEST_F(ListTest, ScrollBarShowsOnlyWhenItemsLieOutOfView) {
  struct Case {
    DWORD style;
    int items;
    bool bar;
  } const cases[] = {
      {WS_VSCROLL, 0, false},           {WS_VSCROLL, 3, false}, {WS_VSCROLL, 20, true},
      {WS_VSCROLL | LBS_DISABLENOSCROLL, 3, true}, {WS_VSCROLL | LBS_DISABLENOSCROLL, 20, true},
      {0, 3, false},                    {0, 20, false},
  };
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  const int fullWidth = [&] {
    RECT r;
    GetClientRect(List(0, 0), &r);
    return static_cast<int>(r.right);
  }();
  // The bar lies in the frame: the client area narrows by its width and the frame paints it.
  auto hasBar = [&](HWND list) {
    RECT client;
    GetClientRect(list, &client);
    EXPECT_TRUE(client.right == fullWidth || client.right == fullWidth - barWidth) << client.right;
    return client.right == fullWidth - barWidth;
  };
  auto paintsBar = [](HWND list) {
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    Pump();
    int w = 0, h = 0;
    PlatformGetWindowPixels(list, TRUE, nullptr, 0, &w, &h);
    std::vector<DWORD> pixels(static_cast<size_t>(w) * h);
    EXPECT_TRUE(PlatformGetWindowPixels(list, TRUE, pixels.data(), static_cast<UINT>(pixels.size()), &w, &h));
    // Inside the border, at the right end of the middle row: a bar's track or thumb, else the list's background.
    DWORD pixel = pixels[static_cast<size_t>(h / 2) * w + static_cast<size_t>(w - 4)] & 0xFFFFFF;
    COLORREF background = GetSysColor(COLOR_WINDOW);
    return pixel != static_cast<DWORD>((GetRValue(background) << 16) | (GetGValue(background) << 8) |
                                       GetBValue(background));
  };
  for (const Case& c : cases) {
    HWND list = List(c.style, c.items);
    EXPECT_EQ(hasBar(list), c.bar) << std::hex << c.style << std::dec << " with " << c.items << " items";
    EXPECT_EQ(paintsBar(list), c.bar) << std::hex << c.style << std::dec << " with " << c.items << " items";
    DestroyWindow(list);
  }

  // The bar follows the items and their height as they change.
  HWND list = List(WS_VSCROLL, 3);
  ASSERT_FALSE(hasBar(list));
  SendMessage(list, LB_SETITEMHEIGHT, 0, 50);
  EXPECT_TRUE(hasBar(list)) << "three items of 50 do not fit in 120";
  SendMessage(list, LB_SETITEMHEIGHT, 0, 10);
  EXPECT_FALSE(hasBar(list));
  for (int i = 0; i < 20; ++i) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("more"));
  EXPECT_TRUE(hasBar(list));
  SendMessage(list, LB_SETTOPINDEX, 10, 0);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 10);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  EXPECT_FALSE(hasBar(list));
  EXPECT_FALSE(paintsBar(list));
}

TEST_F(ListTest, ComboDropsItsListAndTakesTheChoice) {
  HWND combo = Child("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 150, 150, 300);
  for (const char* text : {"Arial", "Courier", "Times"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  RECT face;
  GetWindowRect(combo, &face);
  EXPECT_LT(face.bottom - face.top, 40);  // the face, not the dropped height
  Click(combo, 20, 5);
  ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  RECT dropped;
  SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  int h = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
  PlatformInjectClick(face.left + 20, face.bottom + 1 + h + h / 2, 1);  // the second item
  Pump();
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  auto codes = Codes(300);
  EXPECT_NE(std::find(codes.begin(), codes.end(), static_cast<UINT>(CBN_SELCHANGE)), codes.end());
  EXPECT_EQ(codes.back(), static_cast<UINT>(CBN_CLOSEUP));
  Key(VK_DOWN);  // closed: arrows step through the items
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
  char text[32];
  SendMessage(combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Times");
}

}  // namespace
}  // namespace controls_test
