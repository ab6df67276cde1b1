#include "controls_fixture.h"

#include "testsupport/headless_session.h"

namespace controls_test {
namespace {

const bool kEnvironment = testsupport::UseHeadlessSession();

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  static const UINT kRecorded[] = {WM_COMMAND, WM_DRAWITEM,  WM_MEASUREITEM,   WM_VKEYTOITEM,
                                   WM_VSCROLL, WM_HSCROLL, WM_CTLCOLORSTATIC};
  for (UINT m : kRecorded)
    if (m == msg) {
      ControlsTest::Log().push_back({msg, wParam, lParam});
      if (ControlsTest::Answer()) return ControlsTest::Answer()(msg, wParam, lParam);
      return msg == WM_VKEYTOITEM ? -1 : 0;
    }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

const char* ParentClass() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
    wc.lpszClassName = "ControlsTestParent";
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  return "ControlsTestParent";
}

}  // namespace

std::vector<Note>& ControlsTest::Log() {
  static std::vector<Note> log;
  return log;
}

std::function<LRESULT(UINT, WPARAM, LPARAM)>& ControlsTest::Answer() {
  static std::function<LRESULT(UINT, WPARAM, LPARAM)> answer;
  return answer;
}

void ControlsTest::SetUp() {
  (void)kEnvironment;
  Log().clear();
  Answer() = nullptr;
  parent_ = CreateWindowEx(0, ParentClass(), "parent", WS_OVERLAPPED | WS_VISIBLE, 40, 40, 400, 300, nullptr,
                           nullptr, nullptr, nullptr);
  ASSERT_NE(parent_, nullptr);
  SetActiveWindow(parent_);
  Pump();
}

void ControlsTest::TearDown() {
  if (GetCapture()) ReleaseCapture();
  DestroyWindow(parent_);
  Pump();
  Answer() = nullptr;
  PlatformUseTestClock(FALSE);
}

HWND ControlsTest::Child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id,
                         DWORD exStyle) {
  HWND hwnd = CreateWindowEx(exStyle, cls, text, style | WS_CHILD | WS_VISIBLE, x, y, w, h, parent_,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  EXPECT_NE(hwnd, nullptr) << cls;
  // Creation order is the tab and group order, as in a dialog.
  SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Pump();
  return hwnd;
}

std::vector<UINT> ControlsTest::Codes(int id) const {
  std::vector<UINT> codes;
  for (const Note& n : Log())
    if (n.msg == WM_COMMAND && LOWORD(n.wParam) == id) codes.push_back(HIWORD(n.wParam));
  return codes;
}

std::vector<Note> ControlsTest::Notes(UINT msg) const {
  std::vector<Note> out;
  for (const Note& n : Log())
    if (n.msg == msg) out.push_back(n);
  return out;
}

int ControlsTest::Pump() {
  MSG msg;
  int n = 0;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    ++n;
  }
  return n;
}

void ControlsTest::Click(HWND hwnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  PlatformInjectClick(p.x, p.y, 1);
  Pump();
}

void ControlsTest::Key(UINT vk) {
  PlatformInjectKey(vk, TRUE);
  PlatformInjectKey(vk, FALSE);
  Pump();
}

void ControlsTest::Type(const char* text) {
  PlatformInjectChars(text);
  Pump();
}

}  // namespace controls_test
