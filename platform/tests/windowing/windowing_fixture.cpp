#include "windowing_fixture.h"

#include "testsupport/headless_session.h"

namespace windowing_test {
namespace {

const bool kEnvironment = testsupport::UseHeadlessSession();

}  // namespace

std::vector<Record>& Log() {
  static std::vector<Record> log;
  return log;
}

std::vector<std::pair<HWND, UINT>> Seen(const std::vector<UINT>& interesting) {
  std::vector<std::pair<HWND, UINT>> out;
  for (const Record& r : Log())
    for (UINT m : interesting)
      if (r.msg == m) out.emplace_back(r.hwnd, r.msg);
  return out;
}

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Log().push_back({hwnd, msg, wParam, lParam});
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

const char* RecordingClass(UINT style) {
  static const std::string name = [&] {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = RecordingProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "RecordingWindow";
    RegisterClass(&wc);
    return std::string(wc.lpszClassName);
  }();
  return name.c_str();
}

int Pump() {
  MSG msg;
  int n = 0;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    ++n;
  }
  return n;
}

void WindowingTest::SetUp() {
  (void)kEnvironment;
  RecordingClass();
  Log().clear();
}

void WindowingTest::TearDown() {
  for (auto it = made_.rbegin(); it != made_.rend(); ++it)
    if (IsWindow(*it)) DestroyWindow(*it);
  Pump();
  ReleaseCapture();
  PlatformUseTestClock(FALSE);
}

HWND WindowingTest::Make(DWORD style, int x, int y, int w, int h, HWND parent, int id, DWORD exStyle) {
  HWND hwnd = CreateWindowEx(exStyle, RecordingClass(), "test", style, x, y, w, h, parent,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  EXPECT_NE(hwnd, nullptr);
  made_.push_back(hwnd);
  return hwnd;
}

}  // namespace windowing_test
