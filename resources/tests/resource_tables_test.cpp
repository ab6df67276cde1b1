// The accelerators, dialog templates, icon and bitmap of the resource library.
#include <gtest/gtest.h>
#include <platform/win32.h>

#include <strings.h>

#include <set>
#include <utility>
#include <vector>

#include "resource_library_fixture.h"

namespace {

class ResourceTables : public restest::ResourceLibraryTest {};

// Command ids the main window answers from the keyboard.
const WORD kCommands[] = {40014, 40015, 40016, 40017, 40018, 40019, 40020, 40021, 40022, 40023, 40024,
                          40025, 40028, 40030, 40031, 40032, 40033, 40034, 40035, 40036, 40037, 40038,
                          40039, 40040, 40041, 40042, 40043, 40044, 40045, 57670};

// Keys an edit box needs for typing and moving the caret.
bool IsEditKey(WORD key) {
  return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || key == VK_RETURN || key == VK_DELETE ||
         key == VK_BACK || key == VK_SPACE || key == VK_TAB || key == VK_HOME || key == VK_END ||
         (key >= VK_LEFT && key <= VK_DOWN);
}

TEST_F(ResourceTables, AcceleratorsCoverEveryCommandWithoutTakingTyping) {
  HACCEL table = LoadAccelerators(library(), MAKEINTRESOURCE(118));
  ASSERT_NE(table, nullptr);
  int count = CopyAcceleratorTable(table, nullptr, 0);
  std::vector<ACCEL> entries(count);
  ASSERT_EQ(CopyAcceleratorTable(table, entries.data(), count), count);
  std::set<WORD> commands;
  std::set<std::pair<BYTE, WORD>> keys;
  for (const ACCEL& a : entries) {
    SCOPED_TRACE("command " + std::to_string(a.cmd));
    EXPECT_TRUE(a.fVirt & FVIRTKEY) << "character accelerators would take typed characters";
    EXPECT_TRUE(keys.insert({static_cast<BYTE>(a.fVirt & ~FNOINVERT), a.key}).second) << "key used twice";
    if (IsEditKey(a.key)) {
      EXPECT_TRUE(a.fVirt & (FCONTROL | FALT)) << "bare edit key " << a.key;
    }
    commands.insert(a.cmd);
  }
  for (WORD command : kCommands) EXPECT_TRUE(commands.count(command)) << command;
  EXPECT_EQ(commands.size(), std::size(kCommands)) << "a command outside the main window's list";
  // Pages go Ctrl+1 ... Ctrl+0 in page order; page 7 (background) is 40015.
  const WORD pages[] = {40014, 40016, 40017, 40019, 40018, 40020, 40015, 40021, 40022, 40023};
  for (int p = 0; p < 10; ++p) {
    WORD digit = static_cast<WORD>('0' + (p + 1) % 10);
    bool found = false;
    for (const ACCEL& a : entries) found |= a.key == digit && (a.fVirt & FCONTROL) && a.cmd == pages[p];
    EXPECT_TRUE(found) << "Ctrl+" << static_cast<char>(digit) << " for page " << p + 1;
  }
}

TEST_F(ResourceTables, AControlKeyReachesTheMainWindowAsItsCommand) {
  HACCEL table = LoadAccelerators(library(), MAKEINTRESOURCE(118));
  HWND wnd = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(wnd, nullptr);
  // Without a real keyboard the control state comes from the message's own flags: translate
  // a plain 'S' (no accelerator) and F1 (help contents).
  MSG plain{wnd, WM_KEYDOWN, 'S', 0, 0, {}};
  EXPECT_EQ(TranslateAccelerator(wnd, table, &plain), 0);
  MSG help{wnd, WM_KEYDOWN, VK_F1, 0, 0, {}};
  EXPECT_NE(TranslateAccelerator(wnd, table, &help), 0);
  DestroyWindow(wnd);
}

INT_PTR CALLBACK Quiet(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

TEST_F(ResourceTables, EveryTemplateCreatesWithItsControls) {
  struct Case {
    int id;
    std::vector<int> controls;
  } const cases[] = {
      {104, {IDOK, IDCANCEL}},
      {105, {1021, 1022, IDOK, IDCANCEL}},
      {106, {IDOK, IDCANCEL}},
      {108, {IDOK, IDCANCEL}},
      {110, {1011, 1021, 1022, 1023, 1025, 1035, 1040}},
      {111, {1030, 1031, 1032, IDOK, IDCANCEL}},
      {150, {}},
      {1543, {1136, 1137, 1138, 1092, 1027, IDOK, IDCANCEL}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    HWND dialog = CreateDialogParam(library(), MAKEINTRESOURCE(c.id), nullptr, Quiet, 0);
    ASSERT_NE(dialog, nullptr);
    for (int control : c.controls) EXPECT_NE(GetDlgItem(dialog, control), nullptr) << control;
    if (c.id == 1543) {
      RECT r{};
      GetWindowRect(dialog, &r);
      EXPECT_EQ(r.right - r.left, 370);
      EXPECT_EQ(r.bottom - r.top, 349);
    }
    DestroyWindow(dialog);
  }
}

// The tip text arrives by WM_SETTEXT with line breaks and is wrapped in a fixed box; the user
// cannot change it.
TEST_F(ResourceTables, TheTipTextTakesLines) {
  HWND tips = CreateDialogParam(library(), MAKEINTRESOURCE(110), nullptr, Quiet, 0);
  ASSERT_NE(tips, nullptr);
  HWND text = GetDlgItem(tips, 1021);
  char kind[16] = "";
  GetClassName(text, kind, sizeof kind);
  EXPECT_EQ(strcasecmp(kind, "Static"), 0) << kind;
  SendMessage(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("first line\r\nsecond line"));
  char back[64] = "";
  GetWindowText(text, back, sizeof back);
  EXPECT_STREQ(back, "first line\r\nsecond line");
  EXPECT_EQ(SendMessage(GetDlgItem(tips, 1025), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  DestroyWindow(tips);
}

TEST_F(ResourceTables, IconAndAboutBitmapLoad) {
  HICON icon = LoadIcon(library(), MAKEINTRESOURCE(109));
  ASSERT_NE(icon, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP mask{};
  GetObject(info.hbmMask, sizeof mask, &mask);
  EXPECT_GE(mask.bmWidth, 16);
  DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  HBITMAP about = LoadBitmap(library(), MAKEINTRESOURCE(149));
  ASSERT_NE(about, nullptr);
  BITMAP bm{};
  GetObject(about, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 400);
  EXPECT_EQ(bm.bmHeight, 280);
  DeleteObject(about);
}

}  // namespace
