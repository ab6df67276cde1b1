// The text Operation panel on its skin: the text edit, its Enter, the settings read back, the
// reset, the font dialog with its character map, and the map window's cells and zoom square.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "panels/op_text.h"
#include "shell/messages.h"
#include "support/panel_fixture.h"

namespace {

// Exercises the text panel by sending messages straight to its edit and to a separately created
// character map window, then reading back its settings and the commands recorded by the main
// window. The map window, the font dialog hook and the panel communicate through the shared state
// returned by TextPanel(): a map click stores a cell and clears the font-changed flag, and a later
// OK in the font dialog uses both. That state is not owned by the panel object, so SetUp resets
// the cells and the flag before opening the skin. Font dialogs are answered from a queue that must
// be filled before the dialog runs.
class OpTextTest : public PanelFixture {
 protected:
  void SetUp() override {
    // The font dialog's template comes from the resource library.
    ASSERT_TRUE(g_resLibrary.Load(LUMORA_APP_DIR "/Q7LStudioRes.dll"));
    TextPanelState& s = TextPanel();
    // Minus one stands for no cell, because 0 is a real cell, the one holding code 0x21.
    s.chosenCell = -1;
    s.highlightCell = -1;
    s.fontChanged = 0;
    ASSERT_NE(Open(panel, "Operation3.cnt"), nullptr);
  }
  void TearDown() override { panel.Close(); }
  std::string EditText() {
    char text[300] = {};
    GetWindowText(panel.textEdit(), text, sizeof text);
    return text;
  }
  // Runs the font dialog with a scripted OK choosing `face`.
  int FontDialogOk(const char* face) {
    PlatformDialogAnswer answer{PLATFORM_DIALOG_FONT, nullptr, IDOK, face, 0};
    PlatformPushDialogAnswerEx(&answer);
    return panel.RunFontDialog();
  }
  // No window class is registered here, so "Character Map" must already exist when this is called.
  // The popup has no border, which leaves a 300 by 300 client area for 15 columns and 15 rows of
  // 20 pixels. The caller destroys the window.
  HWND MakeMap() {
    return CreateWindowEx(0, "Character Map", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr, nullptr,
                          nullptr);
  }
  static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

  COpText panel;
};

TEST_F(OpTextTest, StartsWithEffectInTimesNewRoman) {
  for (int row = 0; row < COpText::kRows; ++row) EXPECT_GE(panel.Id(row), 0) << panel.RowName(row);
  EXPECT_EQ(EditText(), "Effect");
  EXPECT_STREQ(panel.settings().face, "Times New Roman");
  EXPECT_EQ(TextPanel().mapOpen, 0);
  EXPECT_GT(TextPanel().trueTypeCount, 0);
  EXPECT_STREQ(panel.faceCaption(), "Times New Roman");
}

TEST_F(OpTextTest, EnterAppliesOnceAndTypingStopsAtThirtyCharacters) {
  SendMessage(panel.textEdit(), WM_CHAR, 13, 0);
  EXPECT_EQ(main->commands, (std::vector<Command>{{COpText::kApplyCommand, 0}}));
  SetWindowText(panel.textEdit(), "");
  // WM_CHAR is subject to the edit's typing limit, so 40 letters leave 30. SetWindowText is not,
  // which lets a later test put in 200 characters.
  for (int i = 0; i < 40; ++i) SendMessage(panel.textEdit(), WM_CHAR, 'a', 0);
  EXPECT_EQ(EditText().size(), 30u);
  EXPECT_EQ(main->commands.size(), 1u);
}

TEST_F(OpTextTest, ApplyAndAdvanceButtonsSend) {
  ClickOn(panel, panel.Id(COpText::kApply));
  ClickOn(panel, panel.Id(COpText::kPopAdv));
  // The button toggles: the first click sends 1 and this one sends 0.
  ClickOn(panel, panel.Id(COpText::kPopAdv));
  EXPECT_EQ(main->commands, (std::vector<Command>{{COpText::kApplyCommand, 0}, {0x10000404, 1}, {0x10000404, 0}}));
}

TEST_F(OpTextTest, GetTextSettingsDeliversAtMost127Characters) {
  const std::string long_text(200, 'x');
  // The 200 characters are cut to 127, which leaves room for the terminator in a 128-byte buffer.
  // The panel's own copy is cut at the same length.
  SetWindowText(panel.textEdit(), long_text.c_str());
  TextSettings out{};
  EXPECT_EQ(panel.GetTextSettings(&out), 1);
  EXPECT_EQ(std::strlen(out.text), 127u);
  EXPECT_EQ(panel.lastTextLength(), 127);
  EXPECT_STREQ(out.face, "Times New Roman");
  EXPECT_EQ(std::strlen(panel.settings().text), 127u);
}

TEST_F(OpTextTest, ResetWritesTheStartValuesAndClearsBoldAndItalic) {
  // Moves the panel away from its start values first, so the checks below can't pass on a reset
  // that does nothing.
  panel.SetTextAndFont("Other", "DejaVu Sans", 0);
  char text[128] = "old", face[128] = "old";
  int charset = 7;
  panel.ResetTextSettings(text, face, &charset);
  EXPECT_STREQ(text, "Effect");
  EXPECT_STREQ(face, "Times New Roman");
  EXPECT_EQ(charset, 1);
  EXPECT_EQ(EditText(), "Effect");
  EXPECT_STREQ(panel.faceCaption(), "Times New Roman");
  EXPECT_EQ(panel.settings().style, 0);
  EXPECT_EQ(main->commands, (std::vector<Command>{{COpText::kBoldCommand, 0}, {COpText::kItalicCommand, 0}}));
}

TEST_F(OpTextTest, SetTextAndFontShowsTextAndFaceWithoutSending) {
  panel.SetTextAndFont("Lumora", "DejaVu Sans", 0);
  EXPECT_EQ(EditText(), "Lumora");
  EXPECT_STREQ(panel.faceCaption(), "DejaVu Sans");
  EXPECT_STREQ(panel.settings().face, "DejaVu Sans");
  EXPECT_TRUE(main->commands.empty());
}

TEST_F(OpTextTest, FontDialogOkWithTheMapClosedTakesTheFaceAndForgetsTheCell) {
  TextPanel().mapOpen = 0;
  // A cell left from an earlier map must be dropped when the map is closed: the text stays
  // "Effect" and the cell goes back to -1.
  TextPanel().chosenCell = 4;
  ASSERT_EQ(FontDialogOk("DejaVu Sans"), 1);
  EXPECT_STREQ(panel.settings().face, "DejaVu Sans");
  EXPECT_STREQ(panel.faceCaption(), "DejaVu Sans");
  EXPECT_EQ(EditText(), "Effect");
  EXPECT_EQ(TextPanel().chosenCell, -1);
  EXPECT_EQ(main->commands, (std::vector<Command>{{COpText::kBoldCommand, 0}, {COpText::kItalicCommand, 0},
                                                   {COpText::kApplyCommand, 0}}));
}

TEST_F(OpTextTest, ADoubleClickedCellIsAppendedOnEveryOkWhileTheMapStaysOpen) {
  HWND map = MakeMap();
  // The point (103, 43) lies in column 5 of row 2, so the cell is 2 * 15 + 5 = 35 and its code is
  // 0x21 + 35 = 0x44, the letter D.
  SendMessage(map, WM_LBUTTONDBLCLK, 0, At(5 * 20 + 3, 2 * 20 + 3));  // cell 35: '#' + 35 = 'D'
  DestroyWindow(map);
  ASSERT_EQ(TextPanel().chosenCell, 35);
  // No real dialog has opened the map, so the flag is set by hand. The cell is appended only while
  // the map counts as open and the font has not changed since the click.
  TextPanel().mapOpen = 1;
  TextPanel().fontChanged = 0;
  ASSERT_EQ(FontDialogOk("DejaVu Sans"), 1);
  EXPECT_EQ(EditText(), "EffectD");
  ASSERT_EQ(FontDialogOk(""), 1);
  EXPECT_EQ(EditText(), "EffectDD");
  // SetUp's own resets leave this flag out, so it is put back for the tests that follow.
  TextPanel().mapOpen = 0;
}

TEST_F(OpTextTest, AFaceOrStyleChoiceMarksTheFontChangedAndAMapClickClearsIt) {
  TextPanelState& s = TextPanel();
  s.fontChanged = 0;
  // The hook is called directly, without a dialog. The low word names the font dialog's style box,
  // 1136 below its face box, and the high word 1 is the selection-change notification.
  FontDialogHook(nullptr, WM_COMMAND, MAKEWPARAM(1137, 1), 0);
  EXPECT_EQ(s.fontChanged, 1);
  HWND map = MakeMap();
  SendMessage(map, WM_LBUTTONDOWN, 0, At(5, 5));
  EXPECT_EQ(s.fontChanged, 0);
  FontDialogHook(nullptr, WM_COMMAND, MAKEWPARAM(1136, 1), 0);
  EXPECT_EQ(s.fontChanged, 1);
  // With the font changed after the click nothing is appended on OK.
  DestroyWindow(map);
}

TEST_F(OpTextTest, CancelChangesNothing) {
  PlatformDialogAnswer answer{PLATFORM_DIALOG_FONT, nullptr, IDCANCEL, nullptr, 0};
  PlatformPushDialogAnswerEx(&answer);
  EXPECT_EQ(panel.RunFontDialog(), 0);
  EXPECT_TRUE(main->commands.empty());
  EXPECT_STREQ(panel.settings().face, "Times New Roman");
}

TEST_F(OpTextTest, MapClicksHighlightAndClearWithAZoomSquareInsideTheMap) {
  HWND map = MakeMap();
  TextPanelState& s = TextPanel();
  // Set beforehand so that the 0 checked below proves the click cleared it.
  s.fontChanged = 1;
  SendMessage(map, WM_LBUTTONDOWN, 0, At(45, 65));  // column 2, row 3
  EXPECT_EQ(s.highlightCell, 47);
  EXPECT_EQ(s.fontChanged, 0);
  // The 40-pixel zoom square is centred on its 20-pixel cell: column 2 starts at 40, less 10 gives
  // 30, and row 3 starts at 60, which gives 50.
  EXPECT_EQ(s.zoom.left, 30);
  EXPECT_EQ(s.zoom.top, 50);
  SendMessage(map, WM_LBUTTONDOWN, 0, At(41, 61));  // the same cell again
  EXPECT_EQ(s.highlightCell, -1);
  SendMessage(map, WM_LBUTTONDOWN, 0, At(295, 295));  // last row and column
  EXPECT_EQ(s.highlightCell, 224);
  // Column 14 starts at 280, so centring would give 270. The square is moved back to 300 - 40 =
  // 260 to stay inside the map.
  EXPECT_EQ(s.zoom.left, 260);
  EXPECT_EQ(s.zoom.top, 260);
  SendMessage(map, WM_RBUTTONDOWN, 0, At(5, 5));
  EXPECT_EQ(s.highlightCell, -1);
  UpdateWindow(map);
  DestroyWindow(map);
}

TEST(CharacterMap, CellsHoldTheirCodesAndZoomSquaresStayInside) {
  EXPECT_EQ(CharacterMapCode(0), 0x21);
  EXPECT_EQ(CharacterMapCode(222), 0xFF);
  // Codes wrap after one byte: 0x21 + 222 is 0xFF, so the last two of the 225 cells hold 0 and 1.
  EXPECT_EQ(CharacterMapCode(223), 0x00);
  EXPECT_EQ(CharacterMapCode(224), 0x01);
  struct Case { int cell, left, top; } cases[] = {{0, 0, 0}, {14, 260, 0}, {16, 10, 10}, {210, 0, 260}, {112, 130, 130}};
  for (const Case& c : cases) {
    RECT r = CharacterMapZoomSquare(c.cell);
    EXPECT_EQ(r.left, c.left) << c.cell;
    EXPECT_EQ(r.top, c.top) << c.cell;
    EXPECT_EQ(r.right - r.left, 40);
  }
}

}  // namespace
