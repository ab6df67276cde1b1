// A window waiting for its modal box: disabled, deaf to the mouse, and a press on it brings the box
// forward.
#include <algorithm>

#include "platform/dialogs.h"
#include "windowing_fixture.h"

namespace windowing_test {
namespace {

using ModalInput = WindowingTest;

const std::vector<UINT> kMouseMessages = {
    WM_MOUSEMOVE,   WM_LBUTTONDOWN,   WM_LBUTTONUP,   WM_LBUTTONDBLCLK, WM_NCMOUSEMOVE,  WM_NCLBUTTONDOWN,
    WM_NCLBUTTONUP, WM_MOUSEACTIVATE, WM_SETCURSOR,   WM_MOUSEWHEEL,    WM_RBUTTONDOWN,  WM_RBUTTONUP,
};

bool SawMouseInput(HWND hwnd) {
  auto seen = Seen(kMouseMessages);
  return std::any_of(seen.begin(), seen.end(), [&](const auto& s) { return s.first == hwnd; });
}

TEST_F(ModalInput, ADisabledWindowTakesNoMouseInputAndAPressBringsItsBoxForward) {
  struct Case {
    const char* name;
    POINT at;  // on screen, on the disabled window only
    int button;
  } const cases[] = {
      {"its client area", {20, 150}, 1},
      {"its child", {70, 90}, 1},
      {"its caption", {100, 5}, 1},
      {"its client area with the right button", {20, 150}, 2},
  };
  for (const Case& c : cases) {
    HWND main = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 40, 40, 60, 60, main, 1);
    HWND box = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 50, 100, 80, main);
    HWND other = Make(WS_POPUP | WS_VISIBLE, 120, 30, 150, 150);  // covers the box
    EnableWindow(main, FALSE);
    SetActiveWindow(other);
    Pump();
    ASSERT_EQ(GetTopWindow(nullptr), other) << c.name;
    Log().clear();
    PlatformInjectMouseMove(c.at.x, c.at.y);
    PlatformInjectClick(c.at.x, c.at.y, c.button);
    PlatformInjectMouseWheel(120);
    Pump();
    EXPECT_FALSE(SawMouseInput(main)) << c.name;
    EXPECT_FALSE(SawMouseInput(child)) << c.name;
    EXPECT_EQ(GetTopWindow(nullptr), box) << c.name;
    EXPECT_EQ(GetActiveWindow(), box) << c.name;
    EXPECT_FALSE(IsWindowEnabled(main)) << c.name;
    for (HWND h : {other, box, main}) DestroyWindow(h);
    Pump();
  }
}

TEST_F(ModalInput, APressReachesTheBoxThroughADisabledBoxBetween) {
  HWND main = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
  HWND first = Make(WS_POPUP | WS_VISIBLE, 20, 20, 100, 100, main);
  HWND second = Make(WS_POPUP | WS_VISIBLE, 200, 20, 80, 80, first);
  EnableWindow(main, FALSE);
  EnableWindow(first, FALSE);
  SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Pump();
  Log().clear();
  PlatformInjectClick(150, 150, 1);
  Pump();
  EXPECT_FALSE(SawMouseInput(main));
  EXPECT_EQ(GetTopWindow(nullptr), second);
  EXPECT_EQ(GetActiveWindow(), second);
  // The box itself still takes the mouse.
  Log().clear();
  PlatformInjectClick(240, 60, 1);
  Pump();
  EXPECT_TRUE(SawMouseInput(second));
}

struct WhileModal {
  HWND top = nullptr;
  HWND owner = nullptr;
  bool seen = false;
  bool topEnabled = true;
  bool ownerEnabled = false;
};

WhileModal whileModal;

LRESULT CALLBACK IdleOwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !whileModal.seen) {
    whileModal.seen = true;
    whileModal.topEnabled = IsWindowEnabled(whileModal.top);
    whileModal.ownerEnabled = IsWindowEnabled(whileModal.owner);
    EndDialog(reinterpret_cast<HWND>(lParam), IDOK);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

INT_PTR CALLBACK QuietBoxProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST_F(ModalInput, ABoxOwnedThroughAChildDisablesItsTopLevelWindow) {
  WNDCLASS wc{};
  wc.lpfnWndProc = IdleOwnerProc;
  wc.lpszClassName = "ModalIdleOwner";
  RegisterClass(&wc);
  HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
  HWND owner = CreateWindowEx(0, "ModalIdleOwner", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, top, nullptr,
                              nullptr, nullptr);
  made_.push_back(owner);
  whileModal = WhileModal{top, owner};
  DIALOG_TEMPLATE box{WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 80, 40, "Box", nullptr, 0, 0, nullptr};
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &box, owner, QuietBoxProc, 0), IDOK);
  ASSERT_TRUE(whileModal.seen);
  EXPECT_FALSE(whileModal.topEnabled);
  EXPECT_TRUE(whileModal.ownerEnabled);
  EXPECT_TRUE(IsWindowEnabled(top));
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), top);
}

}  // namespace
}  // namespace windowing_test
