#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/dialogs.h"
#include "platform/menus.h"
#include "platform/testing.h"

namespace {

const bool kHeadless = [] {
  setenv("LUMORA_DISPLAY", "headless", 1);
  return true;
}();

constexpr UINT kCut = 101, kCopy = 102, kPaste = 103, kBold = 104, kItalic = 105;

std::vector<MSG>& Commands() {
  static std::vector<MSG> commands;
  return commands;
}
std::function<void(HWND popup)>& OnIdle() {
  static std::function<void(HWND)> onIdle;
  return onIdle;
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) Commands().push_back({hwnd, msg, wParam, lParam, 0, {}});
  if (msg == WM_ENTERIDLE && wParam == MSGF_MENU && OnIdle()) {
    auto play = OnIdle();
    OnIdle() = nullptr;  // one step per test
    play(reinterpret_cast<HWND>(lParam));
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Pump() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

void Tap(UINT vk) {
  PlatformInjectKey(vk, TRUE);
  PlatformInjectKey(vk, FALSE);
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)kHeadless;
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "MenuOwner";
    RegisterClass(&wc);
    owner_ = CreateWindowEx(0, "MenuOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300, nullptr,
                            nullptr, nullptr, nullptr);
    SetActiveWindow(owner_);
    SetFocus(owner_);
    Pump();
    Commands().clear();
    OnIdle() = nullptr;
    menu_ = CreatePopupMenu();
    AppendMenu(menu_, MF_STRING, kCut, "Cu&t\tCtrl+X");
    AppendMenu(menu_, MF_STRING | MF_GRAYED, kCopy, "&Copy");
    AppendMenu(menu_, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu_, MF_STRING | MF_CHECKED, kPaste, "&Paste");
  }
  void TearDown() override {
    DestroyMenu(menu_);
    DestroyWindow(owner_);
    Pump();
  }
  HWND owner_ = nullptr;
  HMENU menu_ = nullptr;
};

TEST_F(MenuTest, ItemsKeepTheirStates) {
  EXPECT_EQ(GetMenuItemCount(menu_), 4);
  EXPECT_EQ(GetMenuItemID(menu_, 3), kPaste);
  EXPECT_EQ(GetMenuState(menu_, kPaste, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(menu_, kPaste, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(menu_, 0, MF_BYPOSITION | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(EnableMenuItem(menu_, kCopy, MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(GetMenuState(menu_, 2, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(CheckMenuItem(menu_, 999, MF_CHECKED), static_cast<DWORD>(-1));
  char text[32];
  EXPECT_EQ(GetMenuString(menu_, kCopy, text, sizeof text, MF_BYCOMMAND), 5);
  EXPECT_STREQ(text, "&Copy");
  ASSERT_TRUE(InsertMenu(menu_, kCopy, MF_BYCOMMAND | MF_STRING, kBold, "Bold"));
  EXPECT_EQ(GetMenuItemID(menu_, 1), kBold);
  ASSERT_TRUE(DeleteMenu(menu_, kBold, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(menu_), 4);
}

TEST_F(MenuTest, TemplatesBuildNestedMenusAndDestroyFreesThem) {
  const MENU_TEMPLATE_ITEM items[] = {
      {MF_POPUP, 0, "&Edit"},      {0, kCut, "Cu&t"},        {MF_SEPARATOR, 0, nullptr},
      {MF_POPUP, 0, "&Style"},     {0, kBold, "&Bold"},      {MF_END | MF_GRAYED, kItalic, "&Italic"},
      {MF_END, kPaste, "&Paste"},  {MF_END, kCopy, "&Copy"},
  };
  MENU_TEMPLATE tpl{sizeof items / sizeof items[0], items};
  HMENU bar = LoadMenuIndirect(&tpl);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenuItemCount(bar), 2);
  HMENU edit = GetSubMenu(bar, 0);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetMenuItemCount(edit), 4);
  HMENU style = GetSubMenu(edit, 2);
  EXPECT_EQ(GetMenuItemCount(style), 2);
  EXPECT_EQ(GetMenuState(bar, kItalic, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));  // found in depth
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(style));
  // A level without its end marker is refused.
  MENU_TEMPLATE open{2, items};
  EXPECT_EQ(LoadMenuIndirect(&open), nullptr);
  EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(4711)), nullptr);
}

TEST_F(MenuTest, KeysChooseAndTheCommandIsReturned) {
  // Down lands on Cut; the next Down skips nothing greyed for moves, Enter on a grey item does nothing.
  struct Case {
    std::vector<UINT> keys;
    BOOL expected;
  } const cases[] = {
      {{VK_DOWN, VK_RETURN}, kCut},
      {{VK_UP, VK_RETURN}, kPaste},
      {{VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE}, 0},  // Copy is grey
      {{VK_ESCAPE}, 0},
  };
  for (const Case& c : cases) {
    std::vector<UINT> keys = c.keys;
    OnIdle() = [keys](HWND) {
      for (UINT vk : keys) Tap(vk);
    };
    EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, 100, 100, 0, owner_, nullptr), c.expected);
  }
  OnIdle() = [](HWND) { PlatformInjectChars("p"); };
  EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, 100, 100, 0, owner_, nullptr), static_cast<BOOL>(kPaste));
  EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuTest, ClickPostsTheCommandToTheOwner) {
  OnIdle() = [](HWND popup) {
    PlatformWriteWindowPng(popup, TRUE, "menu.png");
    RECT r;
    GetWindowRect(popup, &r);
    PlatformInjectClick(r.left + 20, r.bottom - 8, 1);  // the last item
  };
  EXPECT_TRUE(TrackPopupMenu(menu_, TPM_LEFTALIGN, 100, 100, 0, owner_, nullptr));
  Pump();
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(LOWORD(Commands()[0].wParam), kPaste);
  EXPECT_EQ(HIWORD(Commands()[0].wParam), 0);
  // A press outside dismisses; with nothing to do a headless menu is dismissed too.
  OnIdle() = [](HWND) { PlatformInjectClick(390, 290, 1); };
  EXPECT_FALSE(TrackPopupMenu(menu_, 0, 100, 100, 0, owner_, nullptr));
  EXPECT_FALSE(TrackPopupMenu(menu_, TPM_RETURNCMD, 100, 100, 0, owner_, nullptr));
  EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(0x1234), 0, 0, 0, 0, owner_, nullptr));
}

TEST_F(MenuTest, AcceleratorsMatchKeyAndModifiers) {
  ACCEL accels[] = {
      {FVIRTKEY | FCONTROL, 'S', 200},
      {FVIRTKEY, VK_F5, 201},
      {FVIRTKEY | FSHIFT, VK_F5, 202},
      {0, 'x', 203},
  };
  HACCEL table = CreateAcceleratorTable(accels, 4);
  ASSERT_NE(table, nullptr);
  struct Case {
    std::vector<UINT> held;
    UINT key;
    const char* chars;
    int command;
  } const cases[] = {
      {{VK_CONTROL}, 'S', nullptr, 200}, {{}, 'S', nullptr, 0},       {{}, VK_F5, nullptr, 201},
      {{VK_SHIFT}, VK_F5, nullptr, 202}, {{VK_CONTROL}, VK_F5, nullptr, 0}, {{}, 0, "x", 203},
  };
  for (const Case& c : cases) {
    Commands().clear();
    for (UINT vk : c.held) PlatformInjectKey(vk, TRUE);
    if (c.key) Tap(c.key);
    if (c.chars) PlatformInjectChars(c.chars);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (TranslateAccelerator(owner_, table, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    for (UINT vk : c.held) PlatformInjectKey(vk, FALSE);
    Pump();
    if (c.command) {
      ASSERT_EQ(Commands().size(), 1u) << c.command;
      EXPECT_EQ(Commands()[0].wParam, MAKEWPARAM(c.command, 1));
    } else {
      EXPECT_TRUE(Commands().empty()) << c.key;
    }
  }
  DestroyAcceleratorTable(table);
}

}  // namespace
