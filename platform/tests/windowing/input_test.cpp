// Hit-testing, mouse and keyboard messages, capture, focus and activation.
#include "platform/shell.h"
#include "windowing_fixture.h"

namespace windowing_test {
namespace {

using Input = WindowingTest;

TEST_F(Input, HitTestingFollowsZOrderRegionsAndVisibility) {
  HWND back = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND front = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, back, 1);
  HWND hidden = Make(WS_CHILD, 60, 10, 50, 50, back, 2);
  HWND disabled = Make(WS_CHILD | WS_VISIBLE | WS_DISABLED, 10, 120, 30, 30, back, 3);
  // The front window keeps only a circle of radius 50 around (150, 150) on screen.
  SetWindowRgn(front, CreateEllipticRgn(0, 0, 100, 100), FALSE);
  struct Case {
    POINT at;
    HWND expected;
  };
  const Case cases[] = {
      {{20, 20}, child},       {{5, 5}, back},      {{70, 20}, back},      // hidden children are not hit
      {{20, 130}, back},       {{150, 150}, front}, {{110, 190}, back},    // outside the ellipse: what lies beneath
      {{250, 250}, nullptr},   {{150, 105}, front}, {{-5, 5}, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowFromPoint(c.at), c.expected) << c.at.x << "," << c.at.y;
  EXPECT_EQ(ChildWindowFromPoint(back, {20, 20}), child);
  EXPECT_EQ(ChildWindowFromPoint(back, {70, 20}), hidden);
  EXPECT_EQ(ChildWindowFromPointEx(back, {70, 20}, CWP_SKIPINVISIBLE), back);
  EXPECT_EQ(ChildWindowFromPointEx(back, {20, 130}, CWP_SKIPDISABLED), back);
  EXPECT_EQ(ChildWindowFromPoint(back, {20, 130}), disabled);
  SetWindowPos(back, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint({150, 150}), back);
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(front, copy), COMPLEXREGION);
  DeleteObject(copy);
}

LRESULT CALLBACK TransparentHit(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_NCHITTEST) return HTTRANSPARENT;
  return DefWindowProc(hwnd, msg, w, l);
}

TEST_F(Input, HitTransparentWindowsLetClicksThrough) {
  WNDCLASS wc{};
  wc.lpfnWndProc = TransparentHit;
  wc.lpszClassName = "TransparentHit";
  RegisterClass(&wc);
  HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND under = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, 1);
  HWND over = CreateWindowEx(0, "TransparentHit", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, nullptr, nullptr, nullptr);
  made_.push_back(over);
  EXPECT_EQ(WindowFromPoint({10, 10}), under);
}

TEST_F(Input, ClicksGoToTheWindowUnderTheMouseWithClientCoordinates) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 20, 30, 50, 50, top, 1);
  Pump();
  Log().clear();
  PlatformInjectClick(125, 135, 1);
  Pump();
  auto seen = Seen({WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP});
  std::vector<std::pair<HWND, UINT>> expected{{child, WM_SETCURSOR}, {top, WM_SETCURSOR}, {child, WM_SETCURSOR},
                                              {top, WM_SETCURSOR},   {child, WM_MOUSEMOVE}, {child, WM_LBUTTONDOWN},
                                              {child, WM_LBUTTONUP}};
  EXPECT_EQ(seen, expected);
  for (const Record& r : Log())
    if (r.msg == WM_LBUTTONDOWN) {
      EXPECT_EQ(GET_X_LPARAM(r.lParam), 5);
      EXPECT_EQ(GET_Y_LPARAM(r.lParam), 5);
      EXPECT_EQ(r.wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
    }
}

TEST_F(Input, DoubleClicksNeedTheClassStyleAndTheDoubleClickTime) {
  PlatformUseTestClock(TRUE);
  WNDCLASS wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "NoDoubleClicks";
  RegisterClass(&wc);
  HWND with = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  HWND without = CreateWindowEx(0, "NoDoubleClicks", "", WS_POPUP | WS_VISIBLE, 100, 0, 50, 50, nullptr, nullptr,
                                nullptr, nullptr);
  made_.push_back(without);
  struct Case {
    int x;
    DWORD gap;
    UINT second;
  };
  const Case cases[] = {{10, 100, WM_LBUTTONDBLCLK}, {10, 600, WM_LBUTTONDOWN}, {110, 100, WM_LBUTTONDOWN}};
  for (const Case& c : cases) {
    PlatformAdvanceTestClock(5000);
    PlatformInjectClick(c.x, 10, 1);
    Pump();
    PlatformAdvanceTestClock(c.gap);
    Log().clear();
    PlatformInjectClick(c.x, 10, 1);
    Pump();
    auto seen = Seen({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].second, c.second) << c.x << " " << c.gap;
  }
  (void)with;
}

TEST_F(Input, CaptureKeepsTheMouseAndReportsItsChanges) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  HWND b = Make(WS_POPUP | WS_VISIBLE, 100, 0, 50, 50);
  Pump();
  Log().clear();
  EXPECT_EQ(SetCapture(a), nullptr);
  PlatformInjectMouseMove(120, 10);
  Pump();
  EXPECT_EQ(SetCapture(b), a);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  auto seen = Seen({WM_MOUSEMOVE, WM_CAPTURECHANGED});
  std::vector<std::pair<HWND, UINT>> expected{{a, WM_MOUSEMOVE}, {a, WM_CAPTURECHANGED}, {b, WM_CAPTURECHANGED}};
  EXPECT_EQ(seen, expected);
  for (const Record& r : Log()) {
    if (r.msg == WM_MOUSEMOVE) {
      EXPECT_EQ(GET_X_LPARAM(r.lParam), 120);
    }
    if (r.msg == WM_CAPTURECHANGED && r.hwnd == a) {
      EXPECT_EQ(r.lParam, reinterpret_cast<LPARAM>(b));
    }
  }
}

TEST_F(Input, FocusAndActivationMessages) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a, 1);
  HWND b = Make(WS_POPUP | WS_VISIBLE, 100, 0, 50, 50);
  EXPECT_EQ(GetActiveWindow(), b);
  Log().clear();
  SetFocus(child);
  std::vector<std::pair<HWND, UINT>> expected{{b, WM_NCACTIVATE},  {b, WM_ACTIVATE},  {a, WM_NCACTIVATE},
                                              {a, WM_ACTIVATE},    {b, WM_KILLFOCUS}, {a, WM_SETFOCUS},
                                              {a, WM_KILLFOCUS},   {child, WM_SETFOCUS}};
  EXPECT_EQ(Seen({WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS}), expected);
  EXPECT_EQ(GetFocus(), child);
  EXPECT_EQ(GetActiveWindow(), a);
  Log().clear();
  DestroyWindow(child);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(Seen({WM_KILLFOCUS}).size(), 1u);
}

TEST_F(Input, KeysBecomeKeyMessagesCharactersAndKeyState) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  SetFocus(w);
  Pump();
  Log().clear();
  // The key state is read when a message is translated, so each key is handled as it comes.
  const std::pair<UINT, BOOL> keys[] = {{VK_SHIFT, TRUE}, {'A', TRUE},     {'A', FALSE},  {VK_SHIFT, FALSE},
                                        {'1', TRUE},      {'1', FALSE},    {VK_MENU, TRUE}, {'X', TRUE},
                                        {'X', FALSE},     {VK_MENU, FALSE}};
  for (auto [vk, down] : keys) {
    PlatformInjectKey(vk, down);
    if (vk == 'A' && down) {
      EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    }
    Pump();
  }
  std::string chars;
  for (const Record& r : Log())
    if (r.msg == WM_CHAR) chars += static_cast<char>(r.wParam);
  EXPECT_EQ(chars, "A1");
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
  EXPECT_EQ(Seen({WM_SYSKEYDOWN}).size(), 2u);  // Alt itself and Alt+X
  EXPECT_EQ(Seen({WM_SYSCHAR}).size(), 1u);
}

TEST_F(Input, CaptionDragMovesTheWindow) {
  HWND w = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 100);
  Pump();
  PlatformInjectMouseMove(150, 105);
  PlatformInjectMouseButton(1, TRUE);
  Pump();
  PlatformInjectMouseMove(180, 125);
  PlatformInjectMouseButton(1, FALSE);
  Pump();
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 130);
  EXPECT_EQ(r.top, 120);
}

TEST_F(Input, TrackMouseEventReportsLeavingOnce) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  HWND b = Make(WS_POPUP | WS_VISIBLE, 100, 0, 50, 50);
  PlatformInjectMouseMove(10, 10);
  Pump();
  TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, a, 0};
  ASSERT_TRUE(TrackMouseEvent(&tme));
  Log().clear();
  PlatformInjectMouseMove(20, 10);
  PlatformInjectMouseMove(120, 10);
  PlatformInjectMouseMove(130, 10);
  Pump();
  EXPECT_EQ(Seen({WM_MOUSELEAVE}), (std::vector<std::pair<HWND, UINT>>{{a, WM_MOUSELEAVE}}));
  (void)b;
}

TEST_F(Input, DroppedFilesReachWindowsThatAcceptThem) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, top, 1);
  const char* files[] = {"/tmp/a.vpj", "/tmp/b c.bmp"};
  EXPECT_FALSE(PlatformInjectDropFiles(15, 15, files, 2));
  DragAcceptFiles(top, TRUE);
  ASSERT_TRUE(PlatformInjectDropFiles(15, 15, files, 2));
  Pump();
  auto drop = std::find_if(Log().begin(), Log().end(), [](const Record& r) { return r.msg == WM_DROPFILES; });
  ASSERT_NE(drop, Log().end());
  EXPECT_EQ(drop->hwnd, top);
  HDROP h = reinterpret_cast<HDROP>(drop->wParam);
  EXPECT_EQ(DragQueryFile(h, 0xFFFFFFFF, nullptr, 0), 2u);
  char name[5];
  EXPECT_EQ(DragQueryFile(h, 1, nullptr, 0), 12u);
  EXPECT_EQ(DragQueryFile(h, 1, name, sizeof(name)), 4u);
  EXPECT_STREQ(name, "/tmp");
  POINT p;
  ASSERT_TRUE(DragQueryPoint(h, &p));
  EXPECT_EQ(p.x, 15);
  DragFinish(h);
  EXPECT_EQ(DragQueryFile(h, 0xFFFFFFFF, nullptr, 0), 0u);
  (void)child;
}

}  // namespace
}  // namespace windowing_test
