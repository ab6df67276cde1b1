// Resource lookups through a resource library built from tests/resources/data/fixture.rc.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/codepage.h"
#include "platform/gdi.h"
#include "platform/modules.h"
#include "platform/resources.h"
#include "platform/windowing.h"

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { library_ = LoadLibrary("lumora_rc_fixture"); }
  static void TearDownTestSuite() { FreeLibrary(library_); }
  void SetUp() override { ASSERT_NE(library_, nullptr) << "the fixture resource library did not load"; }
  static HMODULE library_;
};
HMODULE ResourcesTest::library_ = nullptr;

TEST_F(ResourcesTest, LoadStringFollowsTheBufferRules) {
  struct Case {
    UINT id;
    int size;
    int result;
    const char* text;
  };
  const Case cases[] = {
      {1, 64, 5, "Hello"}, {1, 6, 5, "Hello"},   {1, 5, 4, "Hell"}, {1, 1, 0, ""},
      {2, 64, 13, "Tab\tQuote\" A\n"}, {3, 64, 0, ""}, {999, 64, 0, ""},
  };
  for (const Case& c : cases) {
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(LoadString(library_, c.id, buffer, c.size), c.result) << c.id << " size " << c.size;
    EXPECT_STREQ(buffer, c.text) << c.id << " size " << c.size;
  }
}

TEST_F(ResourcesTest, LoadStringWithSizeZeroGivesTheStoredText) {
  const char* text = nullptr;
  EXPECT_EQ(LoadString(library_, 1, reinterpret_cast<LPSTR>(&text), 0), 5);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "Hello");
}

TEST_F(ResourcesTest, LoadStringNeverCutsADoubleByteCharacter) {
  UINT saved = GetACP();
  ASSERT_TRUE(PlatformSetActiveCodePage(932));
  char buffer[8];
  EXPECT_EQ(LoadString(library_, 100, buffer, 4), 2);
  EXPECT_STREQ(buffer, "\x82\xa0");
  EXPECT_EQ(LoadString(library_, 100, buffer, 5), 4);
  PlatformSetActiveCodePage(saved);
}

TEST_F(ResourcesTest, FindResourceReportsWhatIsMissing) {
  HRSRC bitmap = FindResource(library_, MAKEINTRESOURCE(10), RT_BITMAP);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(FindResource(library_, "#10", RT_BITMAP), bitmap);
  auto* dib = static_cast<const BYTE*>(LockResource(LoadResource(library_, bitmap)));
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib[0], 40);  // the info header follows directly: no file header
  EXPECT_EQ(SizeofResource(library_, bitmap), 40u + 3 * 2 * 4);

  struct Case {
    LPCSTR name;
    LPCSTR type;
    DWORD error;
  };
  const Case cases[] = {
      {MAKEINTRESOURCE(11), RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
      {MAKEINTRESOURCE(10), MAKEINTRESOURCE(7), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"Face", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"#", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"#70000", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(FindResource(library_, c.name, c.type), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // The test program holds no directory of its own, though the fixture library is loaded.
  EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(10), RT_BITMAP), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
}

TEST_F(ResourcesTest, BitmapsComeWithTheirPixels) {
  HBITMAP bitmap = LoadBitmap(library_, MAKEINTRESOURCE(10));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  ASSERT_TRUE(GetObject(bitmap, sizeof info, &info));
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0xFF, 0, 0));
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 0, 0xFF));
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0x80, 0x80, 0x80));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);

  HANDLE sized = LoadImage(library_, MAKEINTRESOURCE(10), IMAGE_BITMAP, 6, 4, 0);
  ASSERT_NE(sized, nullptr);
  ASSERT_TRUE(GetObject(sized, sizeof info, &info));
  EXPECT_EQ(info.bmWidth, 6);
  EXPECT_EQ(info.bmHeight, 4);
  DeleteObject(sized);

  EXPECT_EQ(LoadBitmap(library_, MAKEINTRESOURCE(20)), nullptr);
}

TEST_F(ResourcesTest, IconsAndCursorsLoadFromTheLibrary) {
  HICON icon = LoadIcon(library_, MAKEINTRESOURCE(20));
  ASSERT_NE(icon, nullptr);
  HCURSOR cursor = LoadCursor(library_, "#30");
  ASSERT_NE(cursor, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 3u);
  EXPECT_EQ(info.yHotspot, 5u);
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  EXPECT_NE(LoadImage(library_, MAKEINTRESOURCE(20), IMAGE_ICON, 0, 0, 0), nullptr);
  EXPECT_EQ(LoadCursor(library_, MAKEINTRESOURCE(20)), nullptr);  // an icon is not a cursor
  DestroyIcon(icon);
  DestroyCursor(cursor);
  // Standard cursors still come from the system.
  EXPECT_NE(LoadCursor(nullptr, IDC_ARROW), nullptr);
}

TEST_F(ResourcesTest, AcceleratorTablesAreCopied) {
  HACCEL table = LoadAccelerators(library_, MAKEINTRESOURCE(40));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(CopyAcceleratorTable(table, nullptr, 0), 3);
  ACCEL entries[3];
  ASSERT_EQ(CopyAcceleratorTable(table, entries, 3), 3);
  const ACCEL expected[] = {{FVIRTKEY | FCONTROL, 'N', 1001}, {0, 17, 1002}, {FVIRTKEY, 0x70, 1003}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(entries[i].fVirt, expected[i].fVirt) << i;
    EXPECT_EQ(entries[i].key, expected[i].key) << i;
    EXPECT_EQ(entries[i].cmd, expected[i].cmd) << i;
  }
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  EXPECT_FALSE(DestroyAcceleratorTable(table));
  EXPECT_EQ(CopyAcceleratorTable(table, nullptr, 0), 0);
}

TEST_F(ResourcesTest, MenuTemplateKeepsItsLevels) {
  const MENU_TEMPLATE* menu = LoadMenuTemplate(library_, MAKEINTRESOURCE(50));
  ASSERT_NE(menu, nullptr);
  struct Item {
    WORD flags;
    WORD id;
    const char* text;
  };
  const Item expected[] = {
      {MF_POPUP, 0, "&File"},
      {0, 1001, "&Open"},
      {MF_SEPARATOR, 0, ""},
      {MF_GRAYED | MF_END, 1002, "E&xit"},
      {MF_CHECKED | MF_END, 1003, "&Help"},
  };
  ASSERT_EQ(menu->count, std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(menu->items[i].flags, expected[i].flags) << i;
    EXPECT_EQ(menu->items[i].id, expected[i].id) << i;
    EXPECT_STREQ(menu->items[i].text, expected[i].text) << i;
  }
  EXPECT_EQ(LoadMenuTemplate(library_, MAKEINTRESOURCE(60)), nullptr);
}

TEST_F(ResourcesTest, DialogTemplateHoldsItsControls) {
  const DIALOG_TEMPLATE* dialog = LoadDialogTemplate(library_, MAKEINTRESOURCE(60));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->style, static_cast<DWORD>(WS_POPUP | WS_CAPTION | 0x80));
  EXPECT_EQ(dialog->x, 10);
  EXPECT_EQ(dialog->cy, 100);
  EXPECT_STREQ(dialog->caption, "Choose");
  EXPECT_STREQ(dialog->fontName, "Arial");
  EXPECT_EQ(dialog->pointSize, 8);
  ASSERT_EQ(dialog->controlCount, 2u);
  EXPECT_STREQ(dialog->controls[0].className, "BUTTON");
  EXPECT_EQ(dialog->controls[0].id, 1);
  EXPECT_EQ(dialog->controls[0].style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP));
  EXPECT_EQ(dialog->controls[0].cx, 50);
  EXPECT_STREQ(dialog->controls[1].text, "Name:");
  EXPECT_EQ(dialog->controls[1].exStyle, 0x200u);
}

}  // namespace
