#include <string>

#include "controls_fixture.h"
#include "platform/codepage.h"

namespace controls_test {
namespace {

std::string TextOf(HWND hwnd) {
  char text[256] = "";
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

class EditTest : public ControlsTest {
 protected:
  HWND Edit(DWORD style = ES_AUTOHSCROLL, const char* text = "") {
    HWND edit = Child("EDIT", text, style | WS_BORDER, 10, 10, 200, 24, 100);
    SetFocus(edit);
    Pump();
    return edit;
  }
  static DWORD Sel(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return MAKELONG(start, end);
  }
};

TEST_F(EditTest, TypingEditsAndNotifies) {
  HWND edit = Edit();
  EXPECT_EQ(Codes(100), std::vector<UINT>{EN_SETFOCUS});
  Log().clear();
  Type("helo");
  Key(VK_LEFT);
  Type("l");
  EXPECT_EQ(TextOf(edit), "hello");
  int changes = 0;
  for (UINT code : Codes(100)) changes += code == EN_CHANGE;
  EXPECT_EQ(changes, 5);
  // Shift+Home selects back to the start; typing replaces the selection.
  Key(VK_END);
  PlatformInjectKey(VK_SHIFT, TRUE);
  Key(VK_LEFT);
  Key(VK_LEFT);
  PlatformInjectKey(VK_SHIFT, FALSE);
  EXPECT_EQ(Sel(edit), static_cast<DWORD>(MAKELONG(3, 5)));
  Type("p!");
  EXPECT_EQ(TextOf(edit), "help!");
  Type("\b\b");
  EXPECT_EQ(TextOf(edit), "hel");
  Key(VK_HOME);
  Key(VK_DELETE);
  EXPECT_EQ(TextOf(edit), "el");
  EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
  SetFocus(parent_);
  Pump();
  EXPECT_EQ(Codes(100).back(), static_cast<UINT>(EN_KILLFOCUS));
}

TEST_F(EditTest, StylesAndLimitsRefuseInput) {
  struct Case {
    DWORD style;
    int limit;
    const char* typed;
    const char* expected;
    bool maxText;
  } const cases[] = {
      {ES_AUTOHSCROLL | ES_NUMBER, 0, "12a3-4", "1234", false},
      {ES_AUTOHSCROLL | ES_READONLY, 0, "abc", "", false},
      {ES_AUTOHSCROLL, 3, "abcdef", "abc", true},
      {ES_AUTOHSCROLL | ES_UPPERCASE, 0, "aBc", "ABC", false},
  };
  for (const Case& c : cases) {
    Log().clear();
    HWND edit = Edit(c.style);
    if (c.limit) SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
    Type(c.typed);
    EXPECT_EQ(TextOf(edit), c.expected) << c.typed;
    bool maxText = false;
    for (UINT code : Codes(100)) maxText |= code == EN_MAXTEXT;
    EXPECT_EQ(maxText, c.maxText) << c.typed;
    DestroyWindow(edit);
  }
}

TEST_F(EditTest, WithoutAutoScrollTextStopsAtTheRightEdge) {
  HWND edit = Edit(0);
  Type(std::string(200, 'W').c_str());
  std::string text = TextOf(edit);
  EXPECT_GT(text.size(), 3u);
  EXPECT_LT(text.size(), 200u);
}

TEST_F(EditTest, DoubleByteCharactersMoveAsOne) {
  UINT saved = GetACP();
  ASSERT_TRUE(PlatformSetActiveCodePage(932));
  HWND edit = Edit();
  const char kana[] = "\x83\x65\x83\x4c";  // two Shift-JIS characters; trail 0x65 is also 'e'
  Type("a");
  Type(kana);
  Type("b");
  EXPECT_EQ(TextOf(edit), std::string("a") + kana + "b");
  Key(VK_LEFT);
  Key(VK_LEFT);
  EXPECT_EQ(LOWORD(Sel(edit)), 3);  // before the second pair, never inside one
  Type("\b");
  EXPECT_EQ(TextOf(edit), "a\x83\x4c" "b");
  EXPECT_EQ(LOWORD(Sel(edit)), 1);
  Key(VK_RIGHT);
  EXPECT_EQ(LOWORD(Sel(edit)), 3);
  PlatformSetActiveCodePage(saved);
}

TEST_F(EditTest, ClipboardKeysCopyCutAndPaste) {
  HWND source = Edit(ES_AUTOHSCROLL, "copy me");
  SendMessage(source, EM_SETSEL, 0, 4);
  Type("\x03");  // Ctrl+C
  HWND target = Child("EDIT", "", ES_AUTOHSCROLL, 10, 50, 200, 24, 101);
  SetFocus(target);
  Type("[\x16]");  // Ctrl+V between brackets
  EXPECT_EQ(TextOf(target), "[copy]");
  SetFocus(source);
  SendMessage(source, EM_SETSEL, 4, -1);
  Type("\x18");  // Ctrl+X
  EXPECT_EQ(TextOf(source), "copy");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))), " me");
  CloseClipboard();
}

TEST_F(EditTest, MultiLineKeepsLinesAndMovesBetweenThem) {
  HWND edit = Child("EDIT", "", ES_MULTILINE | ES_WANTRETURN, 10, 10, 200, 100, 100);
  SetFocus(edit);
  Type("one\rtwo\rthree");
  EXPECT_EQ(TextOf(edit), "one\r\ntwo\r\nthree");
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 2, 0), 10);
  Key(VK_HOME);
  Key(VK_UP);
  Type(">");
  EXPECT_EQ(TextOf(edit), "one\r\n>two\r\nthree");
  EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 1);
}

TEST_F(EditTest, SetTextResetsSelectionAndUndoRestores) {
  HWND edit = Edit(ES_AUTOHSCROLL, "start");
  SetWindowText(edit, "fresh");
  EXPECT_EQ(Sel(edit), 0u);
  EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
  SendMessage(edit, EM_SETSEL, 0, -1);
  SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("new"));
  EXPECT_EQ(TextOf(edit), "new");
  SendMessage(edit, EM_UNDO, 0, 0);
  EXPECT_EQ(TextOf(edit), "fresh");
}

TEST_F(EditTest, CentredTextTakesClicksWhereItIsDrawn) {
  HWND edit = Edit(ES_CENTER, "abc");
  SetFocus(parent_);
  Click(edit, 2, 10);  // left of the centred text: its start
  EXPECT_EQ(Sel(edit), 0u);
  Click(edit, 190, 10);
  EXPECT_EQ(Sel(edit), static_cast<DWORD>(MAKELONG(3, 3)));
  UpdateWindow(edit);
  EXPECT_EQ(PlatformGetWindowPixel(edit, 8, 12), GetSysColor(COLOR_WINDOW));  // nothing drawn at the left
}

TEST_F(EditTest, ClickPlacesTheCaret) {
  HWND edit = Edit(ES_AUTOHSCROLL, "abcdef");
  SetFocus(parent_);
  Click(edit, 150, 10);  // right of the text: the end
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(Sel(edit), static_cast<DWORD>(MAKELONG(6, 6)));
  Click(edit, 1, 10);
  EXPECT_EQ(Sel(edit), 0u);
}

// A multi-line edit lays a tab out as a gap to the next stop, every eight average characters:
// nothing is drawn for it, the text after it starts at the stop, and a click finds it there.
TEST_F(EditTest, AMultiLineEditShowsATabAsAGapToTheNextStop) {
  constexpr int kMargin = 2;
  HWND edit = Child("EDIT", "\tW", ES_MULTILINE, 10, 10, 200, 40, 100);
  HDC dc = GetDC(edit);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(edit, dc);
  const int stop = kMargin + 8 * tm.tmAveCharWidth;
  UpdateWindow(edit);
  auto inked = [&](int from, int to) {
    int ink = 0;
    for (int x = from; x < to; ++x)
      for (int y = 0; y < tm.tmHeight; ++y) ink += PlatformGetWindowPixel(edit, x, y) != GetSysColor(COLOR_WINDOW);
    return ink;
  };
  EXPECT_EQ(inked(0, stop), 0) << "the tab is drawn as nothing";
  EXPECT_GT(inked(stop, stop + tm.tmMaxCharWidth), 0) << "the W stands at the stop";
  Click(edit, stop - 2, 5);
  EXPECT_EQ(Sel(edit), static_cast<DWORD>(MAKELONG(1, 1))) << "just before the stop is after the tab";
  Click(edit, stop + tm.tmMaxCharWidth + 4, 5);
  EXPECT_EQ(Sel(edit), static_cast<DWORD>(MAKELONG(2, 2)));
}

}  // namespace
}  // namespace controls_test
