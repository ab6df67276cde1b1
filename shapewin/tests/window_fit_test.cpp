#include <gtest/gtest.h>

#include <cstdlib>

#include "shapewin/shapewin.h"
#include "testsupport/pixel_model.h"

namespace {

HBITMAP Blank(int width, int height) {
  HDC screen = GetDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  return bmp;
}

class WindowFit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("LUMORA_DISPLAY", "headless", 0);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ShapewinFitTest";
    RegisterClass(&wc);
  }
  void SetUp() override {
    parent_ = CreateWindowEx(0, "ShapewinFitTest", "fit", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(parent_);
    for (HBITMAP b : bitmaps_) DeleteObject(b);
  }
  HWND Child(int x, int y, int w, int h, const char* cls = "ShapewinFitTest") {
    return CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE, x, y, w, h, parent_, nullptr, nullptr, nullptr);
  }
  HBITMAP Bitmap(int w, int h) { return bitmaps_.emplace_back(Blank(w, h)); }
  RECT InParent(HWND wnd) {
    RECT r{};
    GetWindowRect(wnd, &r);
    MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  HWND parent_ = nullptr;
  std::vector<HBITMAP> bitmaps_;
};

void ExpectRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom, const char* what) {
  EXPECT_EQ(r.left, left) << what;
  EXPECT_EQ(r.top, top) << what;
  EXPECT_EQ(r.right, right) << what;
  EXPECT_EQ(r.bottom, bottom) << what;
}

TEST_F(WindowFit, WholeSizeAndListSizeKeepThePosition) {
  HWND child = Child(10, 20, 30, 30);
  EXPECT_TRUE(Scale2Bmp(child, Bitmap(200, 50)));
  ExpectRect(InParent(child), 10, 20, 210, 70, "Scale2Bmp");
  EXPECT_TRUE(Scale2BmpList(child, Bitmap(200, 50), 120));
  ExpectRect(InParent(child), 10, 20, 130, 70, "Scale2BmpList");
  EXPECT_FALSE(Scale2Bmp(child, nullptr));
}

TEST_F(WindowFit, WidthFitGrowsTheParentAndShiftsSiblings) {
  HWND left = Child(0, 0, 10, 20);
  HWND fitted = Child(20, 0, 50, 20);
  HWND right = Child(100, 5, 30, 10);
  // A real drop-down list: its window keeps the closed height, the height it is given sizes the list.
  HWND combo = Child(80, 40, 10, 10, "ComboBox");
  RECT closed = InParent(combo);
  LONG closedHeight = closed.bottom - closed.top;
  ASSERT_EQ(Scale2BmpW(fitted, Bitmap(80, 99)), 1);  // dx = 30; height stays
  ExpectRect(InParent(fitted), 20, 0, 100, 20, "fitted");
  RECT client{};
  GetClientRect(parent_, &client);
  EXPECT_EQ(client.right, 430);
  EXPECT_EQ(client.bottom, 300);
  ExpectRect(InParent(left), 0, 0, 11, 21, "left sibling keeps its place, one pixel larger");
  ExpectRect(InParent(right), 130, 5, 161, 16, "right sibling moves by dx");
  RECT dropped{};
  SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&dropped), 2);
  ExpectRect(dropped, 110, 40, 121, 40 + 4 * closedHeight + 4, "combo box gets room for its list");
}

TEST_F(WindowFit, HeightFitMovesSiblingsBelow) {
  HWND fitted = Child(0, 10, 40, 20);
  HWND below = Child(0, 50, 40, 10);
  ASSERT_EQ(Scale2BmpH(fitted, Bitmap(99, 45)), 1);  // dy = 25
  ExpectRect(InParent(fitted), 0, 10, 40, 55, "fitted");
  ExpectRect(InParent(below), 0, 75, 41, 86, "below");
}

TEST_F(WindowFit, TopLevelWindowIsResizedAlone) {
  EXPECT_EQ(Scale2BmpW(parent_, Bitmap(120, 40)), 0);
  RECT r{};
  GetClientRect(parent_, &r);
  EXPECT_EQ(r.right, 120);
  EXPECT_EQ(Scale2BmpH(parent_, Bitmap(10, 70)), 0);
  GetClientRect(parent_, &r);
  EXPECT_EQ(r.bottom, 70);
}

TEST_F(WindowFit, SearchDataItemTakesTheTopmostMatch) {
  HWND a = Child(0, 0, 5, 5);
  HWND b = Child(0, 0, 5, 5);
  SetWindowLongPtr(a, GWLP_USERDATA, 7);
  SetWindowLongPtr(b, GWLP_USERDATA, 7);
  HWND top = GetWindow(parent_, GW_CHILD);
  EXPECT_EQ(SearchDataItem(parent_, 7), top);
  EXPECT_EQ(SearchDataItem(parent_, 8), nullptr);
}

}  // namespace
