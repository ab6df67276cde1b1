// Classes, creation and destruction order, window data, the tree and geometry.
#include <cstring>

#include "windowing_fixture.h"

namespace windowing_test {
namespace {

using Windows = WindowingTest;

TEST_F(Windows, CreationSendsNcCreateCreateSizeMoveInOrder) {
  HWND top = Make(WS_POPUP, 10, 20, 100, 80);
  auto seen = Seen({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE});
  std::vector<std::pair<HWND, UINT>> expected{
      {top, WM_NCCREATE}, {top, WM_NCCALCSIZE}, {top, WM_CREATE}, {top, WM_SIZE}, {top, WM_MOVE}};
  EXPECT_EQ(seen, expected);
  auto create = std::find_if(Log().begin(), Log().end(), [](const Record& r) { return r.msg == WM_CREATE; });
  auto* cs = reinterpret_cast<CREATESTRUCT*>(create->lParam);
  ASSERT_NE(cs, nullptr);
}

TEST_F(Windows, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
  HWND top = Make(WS_POPUP, 0, 0, 100, 100);
  HWND child = Make(WS_CHILD, 0, 0, 10, 10, top, 1);
  HWND grandchild = Make(WS_CHILD, 0, 0, 5, 5, child, 2);
  Log().clear();
  ASSERT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> expected{{top, WM_DESTROY},           {child, WM_DESTROY},
                                              {grandchild, WM_DESTROY},    {grandchild, WM_NCDESTROY},
                                              {child, WM_NCDESTROY},       {top, WM_NCDESTROY}};
  EXPECT_EQ(Seen({WM_DESTROY, WM_NCDESTROY}), expected);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(grandchild));
}

LRESULT CALLBACK RefuseCreate(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  Log().push_back({hwnd, msg, w, l});
  if (msg == WM_CREATE) return -1;
  return DefWindowProc(hwnd, msg, w, l);
}

TEST_F(Windows, RefusedCreateDestroysTheWindowAndReturnsNull) {
  WNDCLASS wc{};
  wc.lpfnWndProc = RefuseCreate;
  wc.lpszClassName = "RefuseCreate";
  RegisterClass(&wc);
  EXPECT_EQ(CreateWindowEx(0, "RefuseCreate", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(Seen({WM_DESTROY, WM_NCDESTROY}).size(), 2u);
  EXPECT_TRUE(UnregisterClass("RefuseCreate", nullptr));
}

TEST_F(Windows, ClassRegistrationErrors) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "Twice";
  ASSERT_NE(RegisterClass(&wc), 0);
  EXPECT_EQ(RegisterClass(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  HWND w = CreateWindowEx(0, "twice", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(UnregisterClass("Twice", nullptr));  // a window still uses it
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass("Twice", nullptr));
  EXPECT_EQ(CreateWindowEx(0, "Twice", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  EXPECT_EQ(CreateWindowEx(0, RecordingClass(), "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

LRESULT CALLBACK Subclass(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  WNDPROC previous = reinterpret_cast<WNDPROC>(GetProp(hwnd, "previous"));
  if (msg == WM_USER + 1) return 42;
  return CallWindowProc(previous, hwnd, msg, w, l);
}

TEST_F(Windows, SubclassingThroughWindowProcKeepsTheOldProcedureReachable) {
  HWND w = Make(WS_POPUP, 0, 0, 10, 10);
  auto previous = SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass));
  EXPECT_EQ(previous, reinterpret_cast<LONG_PTR>(RecordingProc));
  SetProp(w, "previous", reinterpret_cast<HANDLE>(previous));
  EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), 42);
  Log().clear();
  SendMessage(w, WM_USER + 2, 0, 0);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].msg, static_cast<UINT>(WM_USER + 2));
  EXPECT_EQ(RemoveProp(w, "PREVIOUS"), reinterpret_cast<HANDLE>(previous));
  EXPECT_EQ(GetProp(w, "previous"), nullptr);
}

TEST_F(Windows, WindowLongsTextAndIds) {
  HWND top = Make(WS_POPUP, 0, 0, 50, 50);
  HWND child = Make(WS_CHILD | WS_TABSTOP, 0, 0, 5, 5, top, 77);
  SetWindowLongPtr(top, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtr(top, GWLP_USERDATA), 1234);
  EXPECT_EQ(GetWindowLong(child, GWL_STYLE) & (WS_CHILD | WS_TABSTOP), static_cast<LONG>(WS_CHILD | WS_TABSTOP));
  EXPECT_EQ(GetDlgItem(top, 77), child);
  EXPECT_EQ(GetDlgCtrlID(child), 77);
  EXPECT_EQ(GetDlgItem(top, 78), nullptr);
  ASSERT_TRUE(SetWindowText(top, "Lumora Studio"));
  char text[8];
  EXPECT_EQ(GetWindowText(top, text, sizeof(text)), 7);
  EXPECT_STREQ(text, "Lumora ");
  EXPECT_EQ(GetWindowTextLength(top), 13);
  char cls[64];
  EXPECT_EQ(GetClassName(top, cls, sizeof(cls)), static_cast<int>(std::strlen(RecordingClass())));
  EXPECT_EQ(GetWindowLongPtr(top, 4096), 0);  // beyond the extra bytes
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(Windows, HandlesAreNeverReused) {
  HWND first = Make(WS_POPUP, 0, 0, 1, 1);
  DestroyWindow(first);
  for (int i = 0; i < 20; ++i) {
    HWND next = Make(WS_POPUP, 0, 0, 1, 1);
    EXPECT_NE(next, first);
    DestroyWindow(next);
  }
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(SendMessage(first, WM_USER, 0, 0), 0);
}

TEST_F(Windows, TreeOrderAndRelations) {
  HWND top = Make(WS_POPUP, 0, 0, 100, 100);
  HWND a = Make(WS_CHILD, 0, 0, 10, 10, top, 1);
  HWND b = Make(WS_CHILD, 0, 0, 10, 10, top, 2);
  HWND owned = Make(WS_POPUP, 0, 0, 10, 10, top);
  EXPECT_EQ(GetWindow(top, GW_CHILD), b);  // the newest child is on top
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDPREV), b);
  EXPECT_EQ(GetWindow(a, GW_HWNDLAST), a);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
  EXPECT_EQ(GetParent(a), top);
  EXPECT_EQ(GetParent(owned), top);
  EXPECT_TRUE(IsChild(top, a));
  EXPECT_FALSE(IsChild(top, owned));
  std::vector<HWND> children;
  EnumChildWindows(top, [](HWND h, LPARAM l) {
    reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&children));
  EXPECT_EQ(children, (std::vector<HWND>{b, a}));
  EXPECT_EQ(SetParent(a, b), top);
  EXPECT_EQ(GetParent(a), b);
  EXPECT_EQ(SetParent(b, a), nullptr);  // no cycles
}

TEST_F(Windows, GeometryOfFramesAndMappings) {
  struct Case {
    DWORD style;
    RECT client;
  };
  const Case cases[] = {
      {WS_POPUP, {0, 0, 200, 100}},
      {WS_POPUP | WS_BORDER, {0, 0, 198, 98}},
      {WS_POPUP | WS_CAPTION, {0, 0, 194, 75}},
      {WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL, {0, 0, 181, 81}},
  };
  for (const Case& c : cases) {
    HWND w = Make(c.style, 100, 50, 200, 100);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_TRUE(EqualRect(&client, &c.client)) << std::hex << c.style << std::dec << " " << client.right << "x" << client.bottom;
    RECT adjusted = client;
    AdjustWindowRectEx(&adjusted, c.style, FALSE, 0);
    if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
      EXPECT_EQ(adjusted.right - adjusted.left, 200);
      EXPECT_EQ(adjusted.bottom - adjusted.top, 100);
    }
    DestroyWindow(w);
  }
  HWND top = Make(WS_POPUP | WS_BORDER, 100, 50, 200, 100);
  HWND child = Make(WS_CHILD, 10, 20, 30, 30, top, 1);
  POINT p{1, 2};
  ClientToScreen(child, &p);
  EXPECT_EQ(p.x, 100 + 1 + 10 + 1);
  EXPECT_EQ(p.y, 50 + 1 + 20 + 2);
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 11);
  POINT q{0, 0};
  MapWindowPoints(child, top, &q, 1);
  EXPECT_EQ(q.y, 20);
  RECT r;
  GetWindowRect(child, &r);
  EXPECT_EQ(r.left, 111);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  RECT work;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.bottom, GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(Windows, ShowWindowMinimiseAndRestore) {
  HWND w = Make(WS_POPUP, 0, 0, 40, 40);
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_FALSE(ShowWindow(w, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_EQ(GetActiveWindow(), w);
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  Log().clear();
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsIconic(w));
  EXPECT_FALSE(Seen({WM_SIZE}).empty());
  EXPECT_TRUE(ShowWindow(w, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_FALSE(EnableWindow(w, FALSE));
  EXPECT_FALSE(IsWindowEnabled(w));
  EXPECT_TRUE(EnableWindow(w, TRUE));
}

}  // namespace
}  // namespace windowing_test
