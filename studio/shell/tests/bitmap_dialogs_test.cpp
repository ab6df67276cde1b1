// The tips of the day and the about box: line layouts, keyword, tips file and fitting.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "shell/bitmap_dialogs.h"
#include "shell/settings.h"
#include "support/studio_window.h"

namespace {

// The field count is what SplitLineLayout should return; the text stays null for lines that never
// reach the eleventh field.
struct LayoutCase {
  const char* layout;
  int fields;
  const char* text;  // field 10 when complete
};

// Ten commas make eleven fields, and the last one keeps its own commas, which lets a displayed
// text contain them. A trailing tenth comma gives an empty text, its absence gives ten fields, and
// an empty line still counts as one.
TEST(LineLayout, SplitsAtTheFirstTenCommas) {
  const LayoutCase cases[] = {
      {"10,20,200,16,Liberation Sans,12,0,255,255,255,Build, %ProductBuild", 11, "Build, %ProductBuild"},
      {"1,2,3,4,Face,5,6,7,8,9,", 11, ""},
      {"1,2,3,4,Face,5,6,7,8,9", 10, nullptr},
      {"", 1, nullptr},
      {"1,2,3,4,Face,5,6,7,8,9,a,b,c", 11, "a,b,c"},
  };
  for (const LayoutCase& c : cases) {
    char layout[256];
    // The case texts are literals, so the split gets a writable copy.
    std::snprintf(layout, sizeof layout, "%s", c.layout);
    char* fields[11] = {};
    EXPECT_EQ(SplitLineLayout(layout, fields), c.fields) << c.layout;
    if (c.text) EXPECT_STREQ(fields[10], c.text) << c.layout;
  }
}

TEST(LineLayout, ReplaceKeywordCutsAtTheBuffer) {
  char target[256];
  ReplaceKeyword(target, sizeof target, "v%K and %K%K", "%K", "1.2");
  EXPECT_STREQ(target, "v1.2 and 1.21.2");
  ReplaceKeyword(target, sizeof target, "%%KK", "%K", "x");  // no overlap, left to right
  EXPECT_STREQ(target, "%xK");
  // "Build " and the 250 letters make 256 characters, one more than fits beside the null, so the
  // value is cut and " here" is lost.
  std::string longValue(250, 'b');
  ReplaceKeyword(target, sizeof target, "Build %ProductBuild here", "%ProductBuild", longValue.c_str());
  EXPECT_EQ(std::strlen(target), 255u);
  EXPECT_EQ(std::string(target, 6), "Build ");
  // Source and target are the same buffer here, so the replacement must not overwrite text it has
  // yet to read.
  std::snprintf(target, sizeof target, "same %K buffer");
  ReplaceKeyword(target, sizeof target, target, "%K", "shared");
  EXPECT_STREQ(target, "same shared buffer");
}

// A backslash and an n are two characters, and so are CR and LF, which is why the conversion can
// work in place. In the last group the first backslash stays and the second one pairs with the n.
TEST(LineLayout, ExpandNewlinesKeepsTheLength) {
  char text[] = "one\\ntwo\\n\\\\n";
  size_t length = std::strlen(text);
  ExpandNewlines(text);
  EXPECT_STREQ(text, "one\r\ntwo\r\n\\\r\n");
  EXPECT_EQ(std::strlen(text), length);
}

class BitmapDialogs : public StudioWindow {
 protected:
  void SetUp() override {
    ASSERT_TRUE(BuildProductKeys());
    StudioWindow::SetUp();
  }
  // Creates the dialog without a modal loop, so a test can send it commands and read its controls.
  // The object is passed by address and must outlive the window, so the tests destroy the window
  // before the object goes.
  HWND Modeless(int templateId, CBitmapDialog* object) {
    return CreateDialogParam(GetResModule(), MAKEINTRESOURCE(templateId), frame->GetHWND(), BitmapDialogProc,
                             reinterpret_cast<LPARAM>(object));
  }
  // Must run before the dialog is created, since the tips file's limits are read only at its
  // set-up.
  void WriteTips(const std::string& text) {
    std::filesystem::create_directories(app->path() / "Tips");
    std::ofstream(app->path() / "Tips" / "TipsOfDay.ini") << text;
  }
  static std::string Text(HWND dialog, int id) {
    char text[1024] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
  }
};

// The layout gives a position and a size, while the line stores edges: 10 + 200 makes the right
// edge 210, and 20 + 16 makes the bottom 36.
TEST_F(BitmapDialogs, AddTextLineReadsEveryField) {
  CAboutDialog about;
  HWND dialog = Modeless(150, &about);
  ASSERT_NE(dialog, nullptr);
  size_t before = about.lines.size();
  char layout[] = "10,20,200,16,Liberation Sans,12,0,255,255,255,Build, %ProductBuild";
  AddTextLine(&about, dialog, layout);
  ASSERT_EQ(about.lines.size(), before + 1);
  const CTextLine* line = about.lines.back();
  EXPECT_EQ(line->rect.left, 10);
  EXPECT_EQ(line->rect.top, 20);
  EXPECT_EQ(line->rect.right, 210);
  EXPECT_EQ(line->rect.bottom, 36);
  EXPECT_EQ(line->colour, RGB(255, 255, 255));
  EXPECT_STREQ(line->text, "Build, %ProductBuild");
  LOGFONT font{};
  ASSERT_TRUE(GetObject(line->font, sizeof font, &font));
  EXPECT_EQ(font.lfHeight, 12);
  EXPECT_FALSE(font.lfUnderline);
  // With ten fields there is no text field, so the line must be dropped and the count stay put.
  char nine[] = "1,2,3,4,Face,5,1,7,8,9";
  AddTextLine(&about, dialog, nine);
  EXPECT_EQ(about.lines.size(), before + 1);
  DestroyWindow(dialog);
}

TEST_F(BitmapDialogs, AboutBoxPutsTheProductBuildIntoItsLines) {
  // Stored before the box is shown, because the lines take their values during set-up.
  WriteProductRegValue("Product Build", "7.1.42");
  ShowAboutBox(frame->GetHWND());  // headless: closed at once after its set-up
  ASSERT_NE(g_aboutDialog, nullptr);
  EXPECT_NE(g_aboutDialog->background, nullptr);
  ASSERT_EQ(g_aboutDialog->lines.size(), 6u);
  // No line may still hold the keyword, but one line showing the build number is enough.
  bool shown = false;
  for (const CTextLine* line : g_aboutDialog->lines) {
    EXPECT_EQ(std::strstr(line->text, "%ProductBuild"), nullptr) << line->text;
    shown = shown || std::strstr(line->text, "7.1.42");
  }
  EXPECT_TRUE(shown);
  DestroyGlobalDialogs();
  EXPECT_EQ(g_aboutDialog, nullptr);
}

TEST_F(BitmapDialogs, TipsFollowTheFileAndWrapAround) {
  WriteTips("[DATA_INI]\nTXT_LIMIT=64\nTOTAL=3\nIMG=none.gif\n[DATA0]\nTXT=first\\nline\n[DATA1]\nTXT=second\n"
            "[DATA2]\nTXT=third\n");
  CTipsDialog tips;
  HWND dialog = Modeless(110, &tips);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(tips.total, 3u);
  EXPECT_EQ(tips.textLimit, 64u);
  EXPECT_EQ(tips.headerBitmap, nullptr);  // a missing picture is no picture
  // The starting tip is random, so the test moves to the last one. The next command must then wrap
  // from 2 to 0, and the one after it reach 1.
  tips.current = 2;
  SendMessage(dialog, WM_COMMAND, 1011, 0);
  EXPECT_EQ(tips.current, 0u);
  EXPECT_EQ(Text(dialog, 1021), "first\r\nline");
  SendMessage(dialog, WM_COMMAND, 1011, 0);
  EXPECT_EQ(Text(dialog, 1021), "second");
  DestroyWindow(dialog);
}

TEST_F(BitmapDialogs, TipsFilesWithoutUsableLimitsGiveNoTips) {
  // The first file's limit is above the maximum and is treated as zero, the second has no tips,
  // and the third lacks a limit and reads the default zero. LoadTips allocates no text for these.
  for (const char* file : {"[DATA_INI]\nTXT_LIMIT=70000\nTOTAL=2\n[DATA0]\nTXT=big\n",
                           "[DATA_INI]\nTXT_LIMIT=64\nTOTAL=0\n", "[DATA_INI]\nTOTAL=2\n[DATA0]\nTXT=x\n"}) {
    WriteTips(file);
    CTipsDialog tips;
    HWND dialog = Modeless(110, &tips);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(tips.text, nullptr) << file;
    EXPECT_EQ(Text(dialog, 1021), "") << file;
    SendMessage(dialog, WM_COMMAND, 1011, 0);  // nothing to move on to
    EXPECT_EQ(tips.current, 0u) << file;
    DestroyWindow(dialog);
  }
}

TEST_F(BitmapDialogs, TheShowTipsFlagDecidesAtStartOnly) {
  WriteTips("[DATA_INI]\nTXT_LIMIT=64\nTOTAL=1\n[DATA0]\nTXT=only\n");
  WriteProductRegValue("SHOWTIPS", "0");
  // Clears a dialog left by an earlier test; otherwise the null check below could fail although
  // nothing was opened.
  DestroyGlobalDialogs();
  ShowTipsOfDay(frame->GetHWND(), 0);
  EXPECT_EQ(g_tipsDialog, nullptr);
  ShowTipsOfDay(frame->GetHWND(), 1);
  ASSERT_NE(g_tipsDialog, nullptr);
  EXPECT_STREQ(g_tipsDialog->text, "only");
  // The check box toggles the stored flag.
  HWND dialog = Modeless(110, g_tipsDialog);
  // The stored flag starts at 0, so the first click must make it 1 and the second bring it back.
  SendMessage(dialog, WM_COMMAND, 1025, 0);
  EXPECT_EQ(ReadOnOffFlag("SHOWTIPS"), 1);
  SendMessage(dialog, WM_COMMAND, 1025, 0);
  EXPECT_EQ(ReadOnOffFlag("SHOWTIPS"), 0);
  DestroyWindow(dialog);
  DestroyGlobalDialogs();
}

TEST_F(BitmapDialogs, FittingScalesChildrenAndCentres) {
  CTipsDialog tips;
  HWND dialog = Modeless(110, &tips);
  ASSERT_NE(dialog, nullptr);
  RECT window{};
  GetWindowRect(dialog, &window);
  const int oldW = window.right - window.left, oldH = window.bottom - window.top;
  HWND child = GetDlgItem(dialog, 1021);
  RECT before{};
  GetWindowRect(child, &before);
  // Fitting also moves the dialog, so the child's place is measured from the client origin rather
  // than from the screen.
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);
  const int x0 = before.left - origin.x, y0 = before.top - origin.y;
  HDC screen = GetDC(nullptr);
  // A bitmap of twice the window's size gives a scale of exactly 2, so the child's position and
  // width must double.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, oldW * 2, oldH * 2);
  ReleaseDC(nullptr, screen);
  FitDialogToBitmap(dialog, bitmap);
  GetWindowRect(dialog, &window);
  EXPECT_EQ(window.right - window.left, oldW * 2);
  EXPECT_EQ(window.left, static_cast<int>((GetSystemMetrics(SM_CXSCREEN) - oldW * 2) * 0.5));
  EXPECT_EQ(window.top, static_cast<int>((GetSystemMetrics(SM_CYSCREEN) - oldH * 2) * 0.5));
  RECT after{};
  GetWindowRect(child, &after);
  POINT moved{0, 0};
  ClientToScreen(dialog, &moved);
  EXPECT_EQ(after.left - moved.x, x0 * 2);
  EXPECT_EQ(after.top - moved.y, y0 * 2);
  EXPECT_EQ(after.right - after.left, (before.right - before.left) * 2);
  // Wider than the screen: the right edges meet.
  HBITMAP wide = CreateBitmap(GetSystemMetrics(SM_CXSCREEN) + 100, 50, 1, 32, nullptr);
  // Centring would leave 50 pixels over at each side; instead the whole 100 must hang over on the
  // left.
  FitDialogToBitmap(dialog, wide);
  GetWindowRect(dialog, &window);
  EXPECT_EQ(window.right, GetSystemMetrics(SM_CXSCREEN));
  DeleteObject(bitmap);
  DeleteObject(wide);
  DestroyWindow(dialog);
}

}  // namespace
