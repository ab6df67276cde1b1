// Invalidation, WM_PAINT order, erasing with the class brush, clipping and window pixels.
#include <fstream>

#include "testsupport/temp_dir.h"
#include "windowing_fixture.h"

namespace windowing_test {
namespace {

using Painting = WindowingTest;

LRESULT CALLBACK PaintSolid(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  Log().push_back({hwnd, msg, w, l});
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, w, l);
}

HWND Solid(DWORD style, int x, int y, int w, int h, HWND parent, COLORREF color, std::vector<HWND>& made) {
  static bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = PaintSolid;
    wc.lpszClassName = "PaintSolid";
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  HWND hwnd = CreateWindowEx(0, "PaintSolid", "", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
  SetWindowLongPtr(hwnd, GWLP_USERDATA, color);
  made.push_back(hwnd);
  return hwnd;
}

TEST_F(Painting, ParentsPaintBeforeChildrenAndChildrenLandInTheBackingSurface) {
  HWND top = Solid(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, RGB(255, 0, 0), made_);
  HWND child = Solid(WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, top, RGB(0, 0, 255), made_);
  Pump();
  EXPECT_EQ(Seen({WM_PAINT}), (std::vector<std::pair<HWND, UINT>>{{top, WM_PAINT}, {child, WM_PAINT}}));
  EXPECT_EQ(PlatformGetWindowPixel(top, 5, 5), RGB(255, 0, 0));
  EXPECT_EQ(PlatformGetWindowPixel(top, 20, 20), RGB(0, 0, 255));
  EXPECT_EQ(PlatformGetWindowPixel(child, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(PlatformGetWindowPixel(child, 30, 0), CLR_INVALID);
  Log().clear();
  Pump();
  EXPECT_TRUE(Seen({WM_PAINT}).empty());  // nothing left to paint
}

TEST_F(Painting, ClipChildrenAndClipSiblingsProtectWhatCoversAWindow) {
  HWND top = Solid(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 100, 100, nullptr, RGB(255, 0, 0), made_);
  HWND low = Solid(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 50, 50, top, RGB(0, 255, 0), made_);
  HWND high = Solid(WS_CHILD | WS_VISIBLE, 25, 25, 50, 50, top, RGB(0, 0, 255), made_);
  Pump();
  // Repainting the parent and the low sibling alone must not paint over the high one.
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
  RedrawWindow(low, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(PlatformGetWindowPixel(top, 30, 30), RGB(0, 0, 255));
  EXPECT_EQ(PlatformGetWindowPixel(top, 10, 10), RGB(0, 255, 0));
  EXPECT_EQ(PlatformGetWindowPixel(top, 90, 10), RGB(255, 0, 0));
  (void)high;
}

// A child hiding itself invalidates its parent and the sibling above it; when that sibling paints
// first, the parent's later paint covers it, and it must paint again.
TEST_F(Painting, ParentPaintingOverAPaintedChildRepaintsIt) {
  HWND top = Solid(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, RGB(255, 0, 0), made_);
  HWND high = Solid(WS_CHILD | WS_VISIBLE, 10, 10, 40, 40, top, RGB(0, 0, 255), made_);
  HWND low = Solid(WS_CHILD | WS_VISIBLE, 10, 10, 40, 40, top, RGB(0, 255, 0), made_);
  SetWindowPos(low, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Pump();
  ASSERT_EQ(PlatformGetWindowPixel(top, 20, 20), RGB(0, 0, 255));
  // The high child paints between the hide and the parent's paint, as in one UpdateWindow pass.
  ShowWindow(low, SW_HIDE);
  UpdateWindow(high);
  Pump();
  EXPECT_EQ(PlatformGetWindowPixel(top, 20, 20), RGB(0, 0, 255));
  EXPECT_EQ(PlatformGetWindowPixel(top, 5, 5), RGB(255, 0, 0));
  // A parent that clips its children leaves them alone.
  SetWindowLongPtr(top, GWL_STYLE, GetWindowLongPtr(top, GWL_STYLE) | WS_CLIPCHILDREN);
  Log().clear();
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(Seen({WM_PAINT}), (std::vector<std::pair<HWND, UINT>>{{top, WM_PAINT}}));
}

// Children that do not clip their siblings paint over those above them; what lies above must
// still show on top, whoever repaints.
TEST_F(Painting, ASiblingAboveStaysOverALowerOneThatPaintsOverIt) {
  struct Case {
    const char* name;
    bool parentRepaints;
  } const cases[] = {{"the parent repaints", true}, {"the lower sibling repaints alone", false}};
  for (const Case& c : cases) {
    HWND top = Solid(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, RGB(255, 0, 0), made_);
    HWND low = Solid(WS_CHILD | WS_VISIBLE, 20, 20, 40, 40, top, RGB(0, 255, 0), made_);
    Solid(WS_CHILD | WS_VISIBLE, 10, 10, 40, 40, top, RGB(0, 0, 255), made_);  // created later: above
    Pump();
    ASSERT_EQ(PlatformGetWindowPixel(top, 30, 30), RGB(0, 0, 255)) << c.name;
    InvalidateRect(c.parentRepaints ? top : low, nullptr, TRUE);
    EXPECT_LT(Pump(), 20) << c.name;
    EXPECT_EQ(PlatformGetWindowPixel(top, 30, 30), RGB(0, 0, 255)) << c.name;
    EXPECT_EQ(PlatformGetWindowPixel(top, 55, 55), RGB(0, 255, 0)) << c.name;
    EXPECT_EQ(PlatformGetWindowPixel(top, 5, 5), RGB(255, 0, 0)) << c.name;
    DestroyWindow(top);
  }
}

using ChildFrames = WindowingTest;

// A parent that does not clip its children paints over their frames too.
TEST_F(ChildFrames, ABorderSurvivesItsParentsRepaint) {
  struct Case {
    const char* name;
    RECT invalid;  // in the parent
  } const cases[] = {
      {"the whole parent", {0, 0, 100, 100}},
      {"a strip over the child's left border alone", {10, 0, 11, 100}},
  };
  const COLORREF border = GetSysColor(COLOR_WINDOWFRAME);
  for (const Case& c : cases) {
    HWND top = Solid(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, RGB(255, 0, 0), made_);
    Solid(WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 40, 40, top, RGB(0, 0, 255), made_);
    Pump();
    ASSERT_EQ(PlatformGetWindowPixel(top, 10, 20), border) << c.name;
    InvalidateRect(top, &c.invalid, TRUE);
    Pump();
    EXPECT_EQ(PlatformGetWindowPixel(top, 10, 20), border) << c.name;
    EXPECT_EQ(PlatformGetWindowPixel(top, 20, 20), RGB(0, 0, 255)) << c.name;
    EXPECT_EQ(PlatformGetWindowPixel(top, 5, 20), RGB(255, 0, 0)) << c.name;
    DestroyWindow(top);
  }
}

TEST_F(Painting, WindowRegionClipsPaintingAndEraseUsesTheClassBrush) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 60, 60);  // white class brush, default painting
  SetWindowRgn(top, CreateRectRgn(10, 10, 50, 50), TRUE);
  Pump();
  EXPECT_EQ(PlatformGetWindowPixel(top, 20, 20), RGB(255, 255, 255));
  EXPECT_EQ(PlatformGetWindowPixel(top, 5, 5), RGB(0, 0, 0));  // outside the region: never drawn
  auto erase = Seen({WM_ERASEBKGND});
  EXPECT_FALSE(erase.empty());
}

TEST_F(Painting, UpdateRegionAccumulatesAndValidates) {
  HWND w = Make(WS_POPUP, 0, 0, 100, 100);
  RECT none;
  EXPECT_FALSE(GetUpdateRect(w, &none, FALSE));
  RECT a{10, 10, 20, 20}, b{50, 50, 60, 70};
  InvalidateRect(w, &a, FALSE);
  InvalidateRect(w, &b, FALSE);
  RECT u;
  ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
  RECT expected{10, 10, 60, 70};
  EXPECT_TRUE(EqualRect(&u, &expected));
  ValidateRect(w, &a);
  GetUpdateRect(w, &u, FALSE);
  EXPECT_TRUE(EqualRect(&u, &b));
  Pump();
  EXPECT_TRUE(Seen({WM_PAINT}).empty());  // hidden windows are not painted
  ShowWindow(w, SW_SHOW);
  Pump();
  EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
}

TEST_F(Painting, WindowsWriteAsPng) {
  HWND top = Solid(WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, RGB(10, 200, 30), made_);
  Pump();
  testsupport::TempDir dir;
  std::string path = (dir / "w.png").string();
  ASSERT_TRUE(PlatformWriteWindowPng(top, TRUE, path.c_str()));
  std::string png = dir.read("w.png");
  ASSERT_GT(png.size(), 40u * 30 * 3);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_FALSE(PlatformWriteWindowPng(top, TRUE, (dir / "missing" / "w.png").string().c_str()));
  EXPECT_FALSE(PlatformWritePng(path.c_str(), nullptr, 1, 1, 4));
}

}  // namespace
}  // namespace windowing_test
