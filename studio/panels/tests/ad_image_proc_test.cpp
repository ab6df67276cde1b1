// The image-processing host and its colour, glow and drop-shadow sub-panels on their skins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "panels/ad_image_proc.h"
#include "support/panel_driving.h"
#include "support/panel_fixture.h"

namespace {

// Opens the host on its skin for each test and wraps the shared driving helpers, so that tests can
// name children by their skin names. Edits are addressed by slot number.
class AdImageProcTest : public PanelFixture {
 protected:
  void SetUp() override { ASSERT_NE(Open(host, "Advance9.cnt"), nullptr); }
  void TearDown() override {
    host.Close();
    // Called after the host has closed, when its number edits are no longer in use.
    FreeNumberEditRegistry();
  }
  static int Id(CPagePanel& p, const char* name) { return p.GetChildByName(name); }
  void Click(CPagePanel& p, const char* name) { ClickOn(p, Id(p, name)); }
  static bool Enabled(CPagePanel& p, const char* name) {
    return IsWindowEnabled(p.GetChildResponseHWND(Id(p, name))) != 0;
  }
  static std::string Text(CPagePanel& p, int slot) { return EditText(p, slot); }
  static int Scroll(CPagePanel& p, const char* name) {
    int value = 0;
    p.GetChildScrollValue(Id(p, name), &value);
    return value;
  }
  static void Commit(CPagePanel& p, int slot, const char* text) { CommitEdit(p, slot, text, &Pump); }
  // Takes the commands out of the record as well as returning them, so each call yields what was
  // sent since the one before.
  std::vector<Command> Sent() { return TakeCommands(*main); }
  static Command Cmd(int id, LPARAM value) { return ParameterCmd(id, value); }
  // Sets the reply of the colour dialog in advance. It must be called before the click that opens
  // the dialog.
  static void Answer(int result, DWORD value) { AnswerColour(result, value); }
  static bool Shown(CPagePanel* p) { return IsWindowVisible(p->GetHWND()) != 0; }

  CAdImageProc host;
};

// A row whose name the skin lacks would get a negative id. The two "#color" children also need an
// image window, as the chosen colour is painted there.
TEST_F(AdImageProcTest, EverySkinHasEveryChildItsTableNames) {
  struct Panel { CPagePanel* panel; int rows; } panels[] = {
      {&host, 1}, {host.colour(), CImageProcColor::kRows}, {host.glow(), CImageProcGlow::kRows},
      {host.shadow(), CImageProcShadow::kRows}};
  for (const Panel& p : panels)
    for (int row = 0; row < p.rows; ++row) EXPECT_GE(p.panel->Id(row), 0) << p.panel->RowName(row);
  EXPECT_NE(host.glow()->GetChildImageHWND(Id(*host.glow(), "#color")), nullptr);
  EXPECT_NE(host.shadow()->GetChildImageHWND(Id(*host.shadow(), "#color")), nullptr);
  // The sub-panels lie at the place's corner and fit inside the host.
  RECT place{}, sub{}, hostRect{};
  host.GetChildWindowRect(host.Id(0), &place);
  GetWindowRect(host.colour()->GetHWND(), &sub);
  GetWindowRect(host.GetHWND(), &hostRect);
  EXPECT_EQ(sub.left, place.left);
  EXPECT_EQ(sub.top, place.top);
  EXPECT_LE(sub.right, hostRect.right);
  EXPECT_LE(sub.bottom, hostRect.bottom);
}

// Sub-panels go by the numbers 1, 3 and 4. Number 2 has none, so asking for it hides the others,
// yet it still becomes current and is returned by the next call. Switching sends no commands.
TEST_F(AdImageProcTest, OneSubPanelIsShownAtATime) {
  EXPECT_EQ(host.current(), 1);
  EXPECT_TRUE(Shown(host.colour()));
  EXPECT_FALSE(Shown(host.glow()));
  EXPECT_FALSE(Shown(host.shadow()));
  EXPECT_EQ(host.ShowSubPanel(3), 1);
  EXPECT_TRUE(Shown(host.glow()));
  EXPECT_FALSE(Shown(host.colour()));
  EXPECT_EQ(host.ShowSubPanel(2), 3);
  EXPECT_FALSE(Shown(host.glow()));
  EXPECT_FALSE(Shown(host.colour()));
  EXPECT_FALSE(Shown(host.shadow()));
  EXPECT_EQ(host.ShowSubPanel(4), 2);
  EXPECT_TRUE(Shown(host.shadow()));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(AdImageProcTest, ColourRowsStepWithinTheScrollRangeAndSendAtTheBound) {
  CImageProcColor& colour = *host.colour();
  // Column 1 brightness starts on its lower limit and column 2 one below its upper limit. A step
  // that cannot move still sends the bound: -100 stays -100, and 99 goes to 100 and then sends 100
  // again.
  host.SetParameter(0x1000051f, -100, 100, -100, 1);
  host.SetParameter(0x10000520, 99, 100, -100, 1);
  Click(colour, "BriMin1");
  Click(colour, "BriAdd2");
  Click(colour, "BriAdd2");
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x1000052f, -100), Cmd(0x10000530, 100), Cmd(0x10000530, 100)}));
  // Slots run down column 1 from 0 to 3 as brightness, contrast, hue and saturation, then down
  // column 2 from 4 to 7.
  EXPECT_EQ(Text(colour, 4), "100");  // column 2 brightness
  EXPECT_EQ(Scroll(colour, "|Bri2"), 100);
  // Each quantity and column sends its own command.
  struct Row { const char* plus; int id; } rows[] = {
      {"ConAdd1", 0x10000531}, {"ConAdd2", 0x10000532}, {"HueAdd1", 0x10000539},
      {"HueAdd2", 0x1000053a}, {"SatAdd1", 0x1000053b}, {"SatAdd2", 0x1000053c}};
  // These quantities still stand at 0, so one click on plus sends 1 for each.
  for (const Row& r : rows) {
    Click(colour, r.plus);
    EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(r.id, 1)})) << r.plus;
  }
  // Each column has its own reset, which sends one command for the whole column and not one for
  // each quantity.
  Click(colour, "reset1");
  Click(colour, "reset2");
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x1000052d, 0), Cmd(0x1000052e, 0)}));
}

// The clamped value is written to the edit and the scroll bar and then sent, so the three agree:
// 150 becomes 10 in each. Committing 10 again changes nothing and sends nothing.
TEST_F(AdImageProcTest, ATypedValueIsClampedOnceAndAnUnchangedOneSendsNothing) {
  CImageProcColor& colour = *host.colour();
  host.SetParameter(0x10000521, 0, 10, -10, 1);
  Commit(colour, 1, "150");  // column 1 contrast
  EXPECT_EQ(Text(colour, 1), "10");
  EXPECT_EQ(Scroll(colour, "|Con1"), 10);
  std::vector<Command> sent = Sent();
  // Guards front(), which must not be called on an empty vector.
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), Cmd(0x10000531, 10));
  Commit(colour, 1, "10");
  EXPECT_TRUE(Sent().empty());
  // 9 is a value like any other.
  host.SetParameter(0x10000523, 0, 50, -50, 1);
  Commit(colour, 2, "9");  // column 1 hue
  sent = Sent();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), Cmd(0x10000539, 9));
  EXPECT_EQ(Scroll(colour, "|Hue1"), 9);
}

TEST_F(AdImageProcTest, AScrollBarClickSendsItsValue) {
  CImageProcColor& colour = *host.colour();
  // Moving the bar by code sends nothing. ChildClick then plays the notification, on which the
  // panel reads the bar, updates the edit and sends the value with its sign.
  colour.SetChildScrollValue(Id(colour, "|Sat2"), -37);
  colour.ChildClick(Id(colour, "|Sat2"), "|Sat2");
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x1000053c, -37)}));
  EXPECT_EQ(Text(colour, 7), "-37");
}

// The glow starts switched off with its rows greyed. An accepted colour sends the on command first
// and the colour second, and enables the rows, so the main window never gets a colour for a glow
// that is off.
TEST_F(AdImageProcTest, AGlowColourChosenWhileOffSwitchesTheGlowOnFirst) {
  host.ShowSubPanel(3);
  CImageProcGlow& glow = *host.glow();
  EXPECT_FALSE(Enabled(glow, "blurMin"));
  EXPECT_FALSE(IsWindowEnabled(glow.Edit(0)));
  EXPECT_EQ(glow.colour(), 0x00640000u);
  // A cancelled dialog must change nothing, even though it carries a colour in its answer.
  Answer(IDCANCEL, 0x00112233);
  glow.ChildClick(Id(glow, "#color"), "#color");
  EXPECT_TRUE(Sent().empty());
  Answer(IDOK, 0x00112233);
  glow.ChildClick(Id(glow, "#color"), "#color");
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x10000544, 1), Cmd(0x10000543, 0x00112233)}));
  EXPECT_TRUE(Enabled(glow, "blurMin"));
  EXPECT_TRUE(Enabled(glow, "color1"));
  EXPECT_TRUE(IsWindowEnabled(glow.Edit(1)));
  int on = 0;
  glow.GetChildButtonState(Id(glow, "%on"), &on);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(glow.colour(), 0x00112233u);
  Click(glow, "%on");
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x10000544, 0)}));
  EXPECT_FALSE(Enabled(glow, "RanAdd"));
  EXPECT_FALSE(Enabled(glow, "color1"));
  // Reset still works while the glow is off and sends its own command.
  Click(glow, "reset");
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x10000533, 0)}));
}

// The last argument is the state. Switching off greys the rows, edits and colour children, while
// "reset" and "%on" stay enabled, as the shadow could not be switched on again otherwise.
TEST_F(AdImageProcTest, SetEffectOnGreysTheShadowWithoutSending) {
  host.ShowSubPanel(4);
  CImageProcShadow& shadow = *host.shadow();
  host.SetEffectOn(0x10000529, 0, 1);
  for (const char* name : {"blurMin", "OpacAdd", "offxMin", "offyAdd", "|Blur", "|offy", "#color", "color1"})
    EXPECT_TRUE(Enabled(shadow, name)) << name;
  host.SetEffectOn(0x10000529, 0, 0);
  for (const char* name : {"blurMin", "OpacAdd", "offxMin", "offyAdd", "|Blur", "|offy", "#color", "color1"})
    EXPECT_FALSE(Enabled(shadow, name)) << name;
  for (int slot = 0; slot < 4; ++slot) EXPECT_FALSE(IsWindowEnabled(shadow.Edit(slot))) << slot;
  EXPECT_TRUE(Enabled(shadow, "reset"));
  EXPECT_TRUE(Enabled(shadow, "%on"));
  // The id selects the effect, so switching the glow on must leave the shadow greyed.
  host.SetEffectOn(0x10000527, 0, 1);  // the glow's
  EXPECT_FALSE(Enabled(shadow, "blurMin"));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(AdImageProcTest, ShadowRowsSendTheirCommandsAndOffsetsTakeASign) {
  host.ShowSubPanel(4);
  CImageProcShadow& shadow = *host.shadow();
  host.SetEffectOn(0x10000529, 0, 1);
  // Offsets range from -25 to 25, so the edit has to accept a minus sign. The typed -30 is clamped
  // to -25.
  host.SetParameter(0x1000052b, 0, 25, -25, 1);
  Commit(shadow, 2, "-30");
  std::vector<Command> sent = Sent();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), Cmd(0x10000541, -25));
  EXPECT_EQ(Text(shadow, 2), "-25");
  // Blur stands on its upper limit, so a step up sends 15 again. Opacity goes from 40 to 39 and
  // the vertical offset from 25 to 24.
  host.SetParameter(0x10000529, 15, 15, 0, 1);
  host.SetParameter(0x1000052a, 40, 100, 0, 1);
  host.SetParameter(0x1000052c, 25, 25, -25, 1);
  Click(shadow, "blurAdd");
  Click(shadow, "OpacMin");
  Click(shadow, "offyMin");
  Click(shadow, "reset");
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x1000053e, 15), Cmd(0x1000053f, 39), Cmd(0x10000542, 24),
                                          Cmd(0x1000053d, 0)}));
  // The shadow is already on, so the colour goes out alone, without the on command the glow sent
  // when it was off.
  Answer(IDOK, 0x00000080);
  Click(shadow, "color1");
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x10000545, 0x80)}));
}

TEST_F(AdImageProcTest, SettersReachTheirSubPanelAndColoursPaint) {
  host.SetParameter(0x10000528, 7, 20, 1, 1);
  host.SetParameter(0x10000526, -60, 100, -100, 1);
  host.SetParameter(0x1000052a, 55, 100, 0, 1);
  host.SetParameter(0x1000052d, 5, 100, 0, 1);  // a command id, no setter
  EXPECT_EQ(Text(*host.glow(), 1), "7");
  EXPECT_EQ(Scroll(*host.glow(), "|Con"), 7);
  EXPECT_EQ(Text(*host.colour(), 7), "-60");
  EXPECT_EQ(Text(*host.shadow(), 1), "55");
  EXPECT_EQ(Text(*host.shadow(), 0), "0");
  // The last argument chooses the effect: 12 is the glow and 13 the shadow. 11 is neither, so the
  // white sent with it must not show up in either colour.
  host.SetEffectColor(0, 0x00A0B0C0, 12);
  host.SetEffectColor(0, 0x00010203, 13);
  host.SetEffectColor(0, 0x00FFFFFF, 11);
  EXPECT_EQ(host.glow()->colour(), 0x00A0B0C0u);
  EXPECT_EQ(host.shadow()->colour(), 0x00010203u);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made from the screen DC because a new memory DC is monochrome, and one made from
  // it could not hold the colour.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 60, 40);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  host.glow()->AfterChildPaint(Id(*host.glow(), "#color"), "#color", dc);
  EXPECT_EQ(GetPixel(dc, 1, 1), static_cast<COLORREF>(0x00A0B0C0));
  // The bitmap has to be out of the DC before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(AdImageProcTest, EachSubPanelShowsOnTheHost) {
  host.SetEffectColor(0, 0x0000A0FF, 12);
  host.SetEffectOn(0x10000527, 0, 1);
  // Pictures are written only when this variable names a folder. The checks after the loop run
  // either way.
  const char* shots = std::getenv("LUMORA_SHOTS");
  for (int which : {1, 3, 4}) {
    host.ShowSubPanel(which);
    Pump();
    if (shots)
      PlatformWriteWindowPng(host.GetHWND(), TRUE, (std::string(shots) + "/advance9_" + std::to_string(which) + ".png").c_str());
  }
  // The loop ended on the shadow, so the glow is shown again and Pump lets it paint before a pixel
  // is read.
  host.ShowSubPanel(3);
  Pump();
  CImageProcGlow& glow = *host.glow();
  RECT r{};
  glow.GetChildRect(Id(glow, "#color"), &r);
  // Reads the middle of the colour child, away from its edges. A COLORREF keeps red in the low
  // byte, so 0x0000A0FF is red 255 and green 160.
  EXPECT_EQ(PlatformGetWindowPixel(glow.GetHWND(), (r.left + r.right) / 2, (r.top + r.bottom) / 2),
            static_cast<COLORREF>(0x0000A0FF));
}

}  // namespace
