#include <vector>

#include "controls_fixture.h"

namespace controls_test {
namespace {

using ButtonTest = ControlsTest;

TEST_F(ButtonTest, ClicksNotifyAndAutoButtonsKeepTheirState) {
  HWND push = Child("BUTTON", "Go", BS_PUSHBUTTON, 10, 10, 80, 24, 1);
  HWND check = Child("BUTTON", "Bold", BS_AUTOCHECKBOX, 10, 40, 80, 20, 2);
  HWND radio1 = Child("BUTTON", "One", BS_AUTORADIOBUTTON | WS_GROUP, 10, 70, 80, 20, 3);
  HWND radio2 = Child("BUTTON", "Two", BS_AUTORADIOBUTTON, 10, 90, 80, 20, 4);
  Child("BUTTON", "Next", BS_PUSHBUTTON | WS_GROUP, 10, 120, 80, 20, 5);
  Click(push, 5, 5);
  EXPECT_EQ(Codes(1), std::vector<UINT>{BN_CLICKED});
  Click(check, 5, 5);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  Click(check, 5, 5);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Click(radio1, 5, 5);
  Click(radio2, 5, 5);
  EXPECT_EQ(SendMessage(radio1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(radio2, BM_GETCHECK, 0, 0), BST_CHECKED);
  // A press released outside the button is no click.
  Log().clear();
  POINT p{5, 5};
  ClientToScreen(push, &p);
  PlatformInjectMouseMove(p.x, p.y);
  PlatformInjectMouseButton(1, TRUE);
  PlatformInjectMouseMove(p.x + 200, p.y);
  PlatformInjectMouseButton(1, FALSE);
  Pump();
  EXPECT_TRUE(Codes(1).empty());
}

TEST_F(ButtonTest, StaticShowsItsBitmapAndSunkenFrame) {
  HWND picture = Child("STATIC", "", SS_BITMAP | SS_SUNKEN, 10, 10, 40, 40, 7);
  DWORD bits[16 * 16];
  for (DWORD& b : bits) b = 0x00FF8000;
  HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, bits);
  EXPECT_EQ(SendMessage(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
  UpdateWindow(picture);
  EXPECT_EQ(PlatformGetWindowPixel(picture, 8, 8), RGB(255, 128, 0));
  EXPECT_EQ(PlatformGetWindowPixel(picture, 0, 30), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bitmap));
  DestroyWindow(picture);
  DeleteObject(bitmap);
}

TEST_F(ButtonTest, ParentColoursReachTheControls) {
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  Answer() = [&](UINT msg, WPARAM, LPARAM) -> LRESULT {
    return msg == WM_CTLCOLORSTATIC ? reinterpret_cast<LRESULT>(yellow) : 0;
  };
  HWND label = Child("STATIC", "", SS_LEFT, 10, 10, 40, 20, 8);
  HWND edit = Child("EDIT", "", ES_AUTOHSCROLL, 10, 40, 40, 20, 9);
  UpdateWindow(label);
  UpdateWindow(edit);
  EXPECT_EQ(PlatformGetWindowPixel(label, 2, 2), RGB(255, 255, 0));
  EXPECT_EQ(PlatformGetWindowPixel(edit, 30, 2), GetSysColor(COLOR_WINDOW));
  SendMessage(edit, EM_SETREADONLY, TRUE, 0);  // read-only edits colour as statics
  UpdateWindow(edit);
  EXPECT_EQ(PlatformGetWindowPixel(edit, 30, 2), RGB(255, 255, 0));
  DestroyWindow(label);
  DestroyWindow(edit);
  DeleteObject(yellow);
}

class ScrollTest : public ControlsTest {};

TEST_F(ScrollTest, InfoIsClampedToTheRangeAndPage) {
  HWND hwnd = Child("STATIC", "", 0, 0, 0, 100, 100, 9);
  struct Case {
    SCROLLINFO in;
    int pos;
  } const cases[] = {
      {{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 50, 0}, 50},
      {{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 95, 0}, 91},  // max - page + 1
      {{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, -5, 0}, 0},
      {{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 10, 20, 0, 0, 0}, 10},
  };
  for (const Case& c : cases) EXPECT_EQ(SetScrollInfo(hwnd, SB_VERT, &c.in, FALSE), c.pos);
  int lo = 0, hi = 0;
  EXPECT_TRUE(GetScrollRange(hwnd, SB_VERT, &lo, &hi));
  EXPECT_EQ(lo, 10);
  EXPECT_EQ(hi, 20);
  EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, 15, FALSE), 10);
  EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 15);
  EXPECT_FALSE(GetScrollInfo(nullptr, SB_VERT, nullptr));
}

TEST_F(ScrollTest, ScrollBarControlReportsArrowsPagesAndThumb) {
  HWND bar = Child("SCROLLBAR", "", SBS_VERT, 10, 10, 17, 200, 10);
  SCROLLINFO info{sizeof(info), SIF_ALL, 0, 99, 10, 0, 0};
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
  struct Case {
    int y;
    int code;
  } const cases[] = {{5, SB_LINEUP}, {195, SB_LINEDOWN}, {150, SB_PAGEDOWN}};
  for (const Case& c : cases) {
    Log().clear();
    Click(bar, 8, c.y);
    auto notes = Notes(WM_VSCROLL);
    ASSERT_EQ(notes.size(), 2u) << c.y;
    EXPECT_EQ(LOWORD(notes[0].wParam), c.code);
    EXPECT_EQ(notes[0].lParam, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(LOWORD(notes[1].wParam), SB_ENDSCROLL);
  }
  // Drag the thumb (at the top while pos is 0) down to the far end.
  Log().clear();
  POINT p{8, 20};
  ClientToScreen(bar, &p);
  PlatformInjectMouseMove(p.x, p.y);
  PlatformInjectMouseButton(1, TRUE);
  PlatformInjectMouseMove(p.x, p.y + 170);
  PlatformInjectMouseButton(1, FALSE);
  Pump();
  auto notes = Notes(WM_VSCROLL);
  ASSERT_GE(notes.size(), 3u);
  EXPECT_EQ(LOWORD(notes[0].wParam), SB_THUMBTRACK);
  EXPECT_EQ(LOWORD(notes[notes.size() - 2].wParam), SB_THUMBPOSITION);
  EXPECT_EQ(HIWORD(notes[notes.size() - 2].wParam), 90);
}

TEST_F(ScrollTest, FlatScrollBarsKeepProperties) {
  HWND hwnd = Child("STATIC", "", WS_VSCROLL, 0, 0, 100, 100, 11);
  int value = 0;
  EXPECT_FALSE(FlatSB_GetScrollProp(hwnd, WSB_PROP_CXVSCROLL, &value));
  ASSERT_TRUE(InitializeFlatSB(hwnd));
  EXPECT_TRUE(FlatSB_GetScrollProp(hwnd, WSB_PROP_CXVSCROLL, &value));
  EXPECT_EQ(value, GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_TRUE(FlatSB_SetScrollProp(hwnd, WSB_PROP_VBKGCOLOR, RGB(1, 2, 3), FALSE));
  EXPECT_TRUE(FlatSB_GetScrollProp(hwnd, WSB_PROP_VBKGCOLOR, &value));
  EXPECT_EQ(static_cast<COLORREF>(value), RGB(1, 2, 3));
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_POS, 0, 50, 0, 20, 0};
  FlatSB_SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
  EXPECT_EQ(FlatSB_GetScrollPos(hwnd, SB_VERT), 20);
  EXPECT_EQ(UninitializeFlatSB(hwnd), 0);
}

TEST_F(ScrollTest, TooltipAppearsAfterItsDelayAndHidesOnClick) {
  PlatformUseTestClock(TRUE);
  HWND tool = Child("BUTTON", "tool", BS_PUSHBUTTON, 10, 10, 80, 24, 12);
  HWND tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, parent_,
                            nullptr, nullptr, nullptr);
  ASSERT_NE(tip, nullptr);
  char text[] = "Press to go";
  TOOLINFO ti{sizeof(ti), TTF_IDISHWND, parent_, reinterpret_cast<UINT_PTR>(tool), {}, nullptr, text, 0};
  ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
  SendMessage(tip, TTM_SETMAXTIPWIDTH, 0, 200);
  MSG move{tool, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {}};
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
  PlatformAdvanceTestClock(400);
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));
  PlatformAdvanceTestClock(200);
  Pump();
  EXPECT_TRUE(IsWindowVisible(tip));
  MSG press{tool, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5), 0, {}};
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&press));
  EXPECT_FALSE(IsWindowVisible(tip));
  // After a click the tip stays away while the mouse stays on the tool (a window the click
  // opened may now stand over it), and comes back once the mouse has left it and returned.
  MSG release{tool, WM_LBUTTONUP, 0, MAKELPARAM(5, 5), 0, {}};
  MSG stillOn{tool, WM_MOUSEMOVE, 0, MAKELPARAM(6, 5), 0, {}};
  MSG off{parent_, WM_MOUSEMOVE, 0, MAKELPARAM(200, 200), 0, {}};
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&release));
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&stillOn));
  PlatformAdvanceTestClock(1000);
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&off));
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
  PlatformAdvanceTestClock(600);
  Pump();
  EXPECT_TRUE(IsWindowVisible(tip));
  // Inactive tooltips stay hidden.
  SendMessage(tip, TTM_ACTIVATE, FALSE, 0);
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
  PlatformAdvanceTestClock(1000);
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));
  SendMessage(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
  DestroyWindow(tip);
}

}  // namespace
}  // namespace controls_test

namespace controls_test {
namespace {

TEST_F(ScrollTest, WindowScrollBarsAreDrawnAndClickable) {
  HWND list = Child("LISTBOX", "", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 10, 10, 120, 100, 13);
  for (int i = 0; i < 30; ++i) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("row"));
  RECT window;
  GetWindowRect(list, &window);
  // The lower arrow of the bar at the window's right edge scrolls one line.
  EXPECT_TRUE(PlatformClickWindowScrollBar(list, POINT{window.right - 8, window.bottom - 5}));
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 1);
  EXPECT_FALSE(PlatformClickWindowScrollBar(list, POINT{window.left + 5, window.top + 5}));
  PlatformDrawWindowScrollBars(list);
  int width = 0, height = 0;
  ASSERT_TRUE(PlatformGetWindowPixels(list, TRUE, nullptr, 0, &width, &height));
  std::vector<DWORD> pixels(static_cast<size_t>(width * height));
  ASSERT_TRUE(PlatformGetWindowPixels(list, TRUE, pixels.data(), static_cast<UINT>(pixels.size()), &width, &height));
  DWORD face = pixels[static_cast<size_t>(height / 2 * width + width - 9)];  // the track
  EXPECT_NE(face, 0x00FFFFFFu);
}

}  // namespace
}  // namespace controls_test
