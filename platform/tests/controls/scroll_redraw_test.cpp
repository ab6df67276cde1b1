// What setting a scroll bar repaints: only the frame, and only when the bar shows something new.
#include "controls_fixture.h"

namespace controls_test {
namespace {

struct Probe {
  int paints = 0;
  int framePaints = 0;
  bool setBarWhilePainting = false;
};

Probe probe;

const SCROLLINFO kBar{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 40, 0};

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCPAINT) ++probe.framePaints;
  if (msg == WM_PAINT) {
    ++probe.paints;
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    if (probe.setBarWhilePainting) SetScrollInfo(hwnd, SB_VERT, &kBar, TRUE);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class ScrollRedrawTest : public ControlsTest {
 protected:
  HWND BarredWindow() {
    static const bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = ProbeProc;
      wc.lpszClassName = "ScrollRedrawProbe";
      return RegisterClass(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    probe = Probe{};
    HWND hwnd = Child("ScrollRedrawProbe", "", WS_VSCROLL | WS_BORDER, 10, 10, 120, 100, 20);
    SetScrollInfo(hwnd, SB_VERT, &kBar, FALSE);
    Pump();
    probe = Probe{};
    return hwnd;
  }

  // Dispatches at most `limit` messages; the count dispatched (limit: the queue never ran dry).
  static int PumpAtMost(int limit) {
    MSG msg;
    int n = 0;
    while (n < limit && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessage(&msg);
      ++n;
    }
    return n;
  }
};

TEST_F(ScrollRedrawTest, ABarRedrawsItsFrameOnlyAndOnlyWhenItsValuesChange) {
  struct Case {
    const char* name;
    SCROLLINFO info;
    int framePaints;
  } const cases[] = {
      {"the same values", kBar, 0},
      {"the same position alone", {sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 40, 0}, 0},
      {"a new position", {sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 41, 0}, 1},
      {"a new page", {sizeof(SCROLLINFO), SIF_PAGE, 0, 0, 20, 0, 0}, 1},
      {"a new range", {sizeof(SCROLLINFO), SIF_RANGE, 0, 199, 0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    HWND hwnd = BarredWindow();
    SetScrollInfo(hwnd, SB_VERT, &c.info, TRUE);
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE)) << c.name << ": the client area needs no repaint";
    Pump();
    EXPECT_EQ(probe.framePaints, c.framePaints) << c.name;
    EXPECT_EQ(probe.paints, c.framePaints) << c.name;
    DestroyWindow(hwnd);
  }
}

TEST_F(ScrollRedrawTest, AWindowSettingItsBarWhilePaintingComesToRest) {
  HWND hwnd = BarredWindow();
  probe.setBarWhilePainting = true;
  InvalidateRect(hwnd, nullptr, TRUE);
  EXPECT_LT(PumpAtMost(50), 50) << "the window repaints without end";
  EXPECT_EQ(probe.paints, 1);
}

TEST_F(ScrollRedrawTest, AScrollBarControlSetToItsOwnValuesIsNotInvalidated) {
  HWND bar = Child("SCROLLBAR", "", SBS_VERT, 200, 10, 17, 120, 21);
  SetScrollInfo(bar, SB_CTL, &kBar, FALSE);
  Pump();
  SetScrollInfo(bar, SB_CTL, &kBar, TRUE);
  SetScrollPos(bar, SB_CTL, kBar.nPos, TRUE);
  EXPECT_FALSE(GetUpdateRect(bar, nullptr, FALSE));
  SetScrollPos(bar, SB_CTL, kBar.nPos + 1, TRUE);
  EXPECT_TRUE(GetUpdateRect(bar, nullptr, FALSE));
}

}  // namespace
}  // namespace controls_test
