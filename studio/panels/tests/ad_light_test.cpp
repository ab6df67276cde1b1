// The light Advance panel on its skin: light buttons, toggles, swatches, angle arrows, the
// blur and opacity sliders, the shadow colour mode list, the thumbnail and the setters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "panels/ad_light.h"
#include "shell/messages.h"
#include "support/panel_driving.h"
#include "support/panel_fixture.h"

namespace {

constexpr int kModeText0 = 0;  // item 0: "Black shadow"

// Each test gets a newly opened panel, and the helpers take a row of the panel's table and turn it
// into the child's id. Commands pile up in the main window until Sent takes them, so a test has to
// drain what its preparation caused before it compares.
class AdLightTest : public PanelFixture {
 protected:
  // Loading comes before Open because opening fills the mode list. A failed assertion here makes
  // gtest skip the test body, but TearDown still runs.
  void SetUp() override {
    // The mode list's texts come from the resource library.
    g_resLibrary.Load((std::string(LUMORA_APP_DIR) + "/Q7LStudioRes.so").c_str());
    ASSERT_NE(Open(panel, "Advance8.cnt"), nullptr);
  }
  void TearDown() override {
    panel.Close();
    FreeNumberEditRegistry();
  }
  int Id(int row) { return panel.Id(row); }
  void Click(int row) { ClickOn(panel, Id(row)); }
  // The state starts at 0, so a lookup that writes nothing reads as off.
  bool On(int row) {
    int on = 0;
    panel.GetChildButtonState(Id(row), &on);
    return on != 0;
  }
  // Greying is read from the child's response window. The image window is a separate one, and
  // tests look at its visibility on its own.
  bool Enabled(int row) { return IsWindowEnabled(panel.GetChildResponseHWND(Id(row))) != 0; }
  std::string Text(int slot) { return EditText(panel, slot); }
  int Scroll(int row) {
    int value = 0;
    panel.GetChildScrollValue(Id(row), &value);
    return value;
  }
  void Commit(int slot, const char* text) { CommitEdit(panel, slot, text, &Pump); }
  // Taking empties the record, so a bare call to Sent discards earlier commands and the next
  // comparison sees only what follows.
  std::vector<Command> Sent() { return TakeCommands(*main); }
  static Command Cmd(int id, LPARAM value) { return ParameterCmd(id, value); }
  // Call this before the click that opens the colour dialog, since the dialog finds its result
  // already waiting.
  static void Answer(int result, DWORD value) { AnswerColour(result, value); }

  CAdLight panel;
};

TEST_F(AdLightTest, TheSkinHasEveryChildTheTableNames) {
  for (int row = 0; row < CAdLight::kRows; ++row) EXPECT_GE(panel.Id(row), 0) << panel.RowName(row);
  // The pictures the panel draws into are its own windows over their faces.
  for (int row : {CAdLight::kModeFace, CAdLight::kDisplay, CAdLight::kColor1, CAdLight::kShadowColor})
    EXPECT_NE(panel.GetChildImageHWND(panel.Id(row)), nullptr) << panel.RowName(row);
  RECT face{}, list{};
  panel.GetChildRect(panel.Id(CAdLight::kModeFace), &face);
  GetWindowRect(panel.modeList(), &list);
  EXPECT_EQ(list.bottom - list.top, 35);
  RECT client{};
  GetClientRect(panel.GetHWND(), &client);
  // The list is 35 pixels high and starts 3 below the face, so the face may end no lower than 38
  // pixels above the client area's bottom edge.
  EXPECT_LE(face.bottom + 3 + 35, client.bottom) << "room for the list under its face";
}

TEST_F(AdLightTest, SetUpSelectsNoLightAndGreysEveryLightControl) {
  // The two getters differ here: the current light starts as 1 although no light button is
  // pressed, which GetSelectedLight reports as 0.
  EXPECT_EQ(panel.currentLight(), 1);
  EXPECT_EQ(panel.GetSelectedLight(), 0);
  for (int light = 0; light < 4; ++light) {
    EXPECT_FALSE(Enabled(CAdLight::kColor1 + light)) << light;
    EXPECT_FALSE(Enabled(CAdLight::kCast1 + light)) << light;
    EXPECT_FALSE(IsWindowVisible(panel.GetChildImageHWND(Id(CAdLight::kColor1 + light)))) << light;
  }
  // These are COLORREF values with red in the low byte: 0x0000FF is red, 0xFF0000 blue and
  // 0x00FFFF yellow. The first four belong to the lights, the fifth to the shadow.
  const COLORREF colours[5] = {0x0000FF, 0x64FF00, 0xFF0000, 0xFF00FF, 0x00FFFF};
  for (int light = 0; light < 4; ++light) EXPECT_EQ(panel.lightColor(light), colours[light]);
  EXPECT_EQ(panel.shadowColor(), colours[4]);
  ASSERT_NE(panel.modeList(), nullptr);
  EXPECT_EQ(SendMessage(panel.modeList(), LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(panel.modeList(), LB_GETCURSEL, 0, 0), kModeText0);
  // The list's control id arrives as the low word of its WM_COMMAND, so the mode list test has to
  // pass the same 10.
  EXPECT_EQ(GetWindowLongPtr(panel.modeList(), GWLP_ID), 10);
  EXPECT_FALSE(IsWindowVisible(panel.modeList()));
  EXPECT_STREQ(panel.modeText(), "Black shadow");
  struct Range { int slot, max; } ranges[] = {{0, 360}, {1, 360}, {2, 100}, {3, 100}};
  for (const Range& r : ranges) {
    EXPECT_EQ(panel.Range(r.slot).max, r.max);
    EXPECT_EQ(panel.Range(r.slot).min, 0);
    EXPECT_EQ(Text(r.slot), "0");
  }
  // Filling the edits, ranges and list while opening must not reach the main window as if the user
  // had changed something.
  EXPECT_TRUE(Sent().empty());
}

TEST_F(AdLightTest, ALightButtonSwitchesItsLightOnFirst) {
  Click(CAdLight::kLight1 + 2);
  // The order counts: the light goes on before it is selected. Switching uses 0x10000507 plus the
  // light's index, here + 2 = 0x10000509, and selecting sends the zero-based index 2, while
  // currentLight counts from one and gives 3.
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x10000509, 1), Cmd(0x10000511, 2)}));
  EXPECT_TRUE(On(CAdLight::kOn1 + 2));
  EXPECT_TRUE(Enabled(CAdLight::kColor1 + 2));
  EXPECT_TRUE(Enabled(CAdLight::kCast1 + 2));
  EXPECT_EQ(panel.currentLight(), 3);
  // A light already on is only selected.
  Click(CAdLight::kLight1 + 2);
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x10000511, 2)}));
}

TEST_F(AdLightTest, SelectionHelpersFollowTheLightButtons) {
  Click(CAdLight::kLight1 + 1);
  EXPECT_EQ(panel.GetSelectedLight(), 2);
  panel.ClearLightSelection();
  EXPECT_EQ(panel.GetSelectedLight(), 0);
  EXPECT_EQ(panel.currentLight(), 0);
  // The click on light 2 sent its own on and select commands, which are dropped here so that the
  // next check sees only those of ReselectLight.
  Sent();
  // Reselecting with nothing current takes light 1, switching it on with its commands.
  panel.ReselectLight(1);
  EXPECT_EQ(panel.GetSelectedLight(), 1);
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x10000507, 1), Cmd(0x10000511, 0)}));
  // Light 1 is now selected and already on, so a second call leaves it alone and sends nothing.
  panel.ReselectLight(0);
  EXPECT_EQ(panel.GetSelectedLight(), 1);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(AdLightTest, ShadowControlsFollowTheCastToggles) {
  // No light casts yet, so this call greys every shadow control. Later the click on a cast toggle
  // is enough to enable them, with no further call from the test.
  panel.EnableShadowControls();
  const int shadowRows[] = {CAdLight::kBlurAdd, CAdLight::kBlurMin, CAdLight::kOpacAdd, CAdLight::kOpacMin,
                            CAdLight::kModeButton, CAdLight::kShadowColor, CAdLight::kShadowColorButton,
                            CAdLight::kBlurSlider, CAdLight::kOpacSlider};
  for (int row : shadowRows) EXPECT_FALSE(Enabled(row)) << row;
  EXPECT_FALSE(IsWindowEnabled(panel.Edit(CAdLight::kSlotBlur)));
  EXPECT_FALSE(IsWindowEnabled(panel.Edit(CAdLight::kSlotOpacity)));
  // Light 4 has to go on first because its cast toggle is greyed until then. Its index 3 gives the
  // command 0x10000507 + 3 = 0x1000050A.
  Click(CAdLight::kOn1 + 3);
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x1000050A, 1)}));
  Click(CAdLight::kCast1 + 3);
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x1000050E, 1)}));
  for (int row : shadowRows) EXPECT_TRUE(Enabled(row)) << row;
  EXPECT_TRUE(IsWindowEnabled(panel.Edit(CAdLight::kSlotBlur)));
  // Switching the light off greys its swatch and cast toggle; the toggle stays on.
  Click(CAdLight::kOn1 + 3);
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x1000050A, 0)}));
  EXPECT_FALSE(Enabled(CAdLight::kCast1 + 3));
  EXPECT_FALSE(Enabled(CAdLight::kColor1 + 3));
}

TEST_F(AdLightTest, AngleArrowsStepWithinTheRangeAndStillSendAtTheBound) {
  Click(CAdLight::kAngle1Down);
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x10000512, 0)}));
  EXPECT_EQ(Text(CAdLight::kSlotAngle1), "0");
  // The arguments run id, value, maximum, minimum. From 359 the first click reaches 360 and the
  // second stays there instead of wrapping to 0, yet both send 360.
  panel.SetParameter(0x10000501, 359, 360, 0, 1);
  Click(CAdLight::kAngle2Up);
  Click(CAdLight::kAngle2Up);
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x10000513, 360), Cmd(0x10000513, 360)}));
}

// Steps taken during a hold are not sent one by one, unlike separate clicks. Six ticks from 0 give
// four steps, so the only command carries 4.
TEST_F(AdLightTest, AHeldArrowRepeatsAndReportsOnceOnRelease) {
  Hold(panel, Id(CAdLight::kAngle1Up), 6);
  // Ticks 3 to 6 step; the release reports the value once and its click adds nothing.
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x10000512, 4)}));
  EXPECT_EQ(Text(CAdLight::kSlotAngle1), "4");
}

TEST_F(AdLightTest, BlurAndOpacityButtonsMoveTheSliderAndSendThroughTheEdit) {
  panel.SetParameter(0x10000502, 99, 100, 0, 1);
  // The blur and opacity buttons are greyed until some light casts a shadow, so light 1 is
  // switched on and made to cast, and the commands of that are dropped.
  Click(CAdLight::kOn1);
  Click(CAdLight::kCast1);
  Sent();
  // The button takes the value from 99 to 100, and slider, edit and command must agree. Here the
  // command depends on a change of value, so a click at a bound sends nothing, whereas the angle
  // arrows send there too.
  Click(CAdLight::kBlurAdd);
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x10000516, 100)}));
  EXPECT_EQ(Scroll(CAdLight::kBlurSlider), 100);
  EXPECT_EQ(Text(CAdLight::kSlotBlur), "100");
  Click(CAdLight::kBlurAdd);  // at the maximum: the value is unchanged, so nothing is sent
  EXPECT_TRUE(Sent().empty());
  panel.SetParameter(0x10000503, 0, 100, 0, 1);
  Click(CAdLight::kOpacMin);
  EXPECT_TRUE(Sent().empty());
  Click(CAdLight::kOpacAdd);
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x10000517, 1)}));
  EXPECT_EQ(Scroll(CAdLight::kOpacSlider), 1);
}

TEST_F(AdLightTest, TypedValuesAreClampedAndMoveTheirSlider) {
  panel.SetParameter(0x10000502, 3, 15, 0, 1);
  // The maximum was just set to 15, so a typed 40 becomes 15 in the edit, on the slider and in the
  // command.
  Commit(CAdLight::kSlotBlur, "40");
  EXPECT_EQ(Text(CAdLight::kSlotBlur), "15");
  EXPECT_EQ(Scroll(CAdLight::kBlurSlider), 15);
  std::vector<Command> sent = Sent();
  ASSERT_FALSE(sent.empty());
  // Only the first command is fixed. A commit may send more than one, and this test leaves their
  // number open.
  EXPECT_EQ(sent.front(), Cmd(0x10000516, 15));
  // Angle 2 still has its opening range of 0 to 360, so 400 is sent as 360.
  Commit(CAdLight::kSlotAngle2, "400");
  sent = Sent();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), Cmd(0x10000513, 360));
}

TEST_F(AdLightTest, TheModeListCoversTheShadowColourWhileOpen) {
  // The mode button works only while a light casts, so the list can't be opened before these two
  // clicks.
  Click(CAdLight::kOn1);
  Click(CAdLight::kCast1);
  Sent();
  Click(CAdLight::kModeButton);
  EXPECT_TRUE(panel.listOpen());
  EXPECT_TRUE(IsWindowVisible(panel.modeList()));
  // The open list lies over the shadow colour's swatch and button, so both are greyed until it
  // closes and can't take a click meant for the list.
  EXPECT_FALSE(Enabled(CAdLight::kShadowColor));
  EXPECT_FALSE(Enabled(CAdLight::kShadowColorButton));
  // This is the panel's own Click, not the fixture's helper of the same name. It closes the list
  // without a choice.
  panel.Click();
  EXPECT_FALSE(panel.listOpen());
  EXPECT_TRUE(Enabled(CAdLight::kShadowColor));
  EXPECT_TRUE(Enabled(CAdLight::kShadowColorButton));
  // A choice sends its index, shows its text and closes the list.
  Click(CAdLight::kModeFace);
  // LB_SETCURSEL doesn't notify the parent, so the selection message a real click would cause is
  // sent by hand on the next line.
  SendMessage(panel.modeList(), LB_SETCURSEL, 1, 0);
  SendMessage(panel.GetHWND(), WM_COMMAND, MAKEWPARAM(10, LBN_SELCHANGE), reinterpret_cast<LPARAM>(panel.modeList()));
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x1000051A, 1)}));
  EXPECT_STREQ(panel.modeText(), "Coloured shadow");
  EXPECT_FALSE(panel.listOpen());
  EXPECT_TRUE(Enabled(CAdLight::kShadowColorButton));
}

TEST_F(AdLightTest, SwatchesSendAChosenColourAndNothingOnCancel) {
  // A swatch is greyed while its light is off, so light 2 goes on first.
  Click(CAdLight::kOn1 + 1);
  Sent();
  Answer(IDOK, 0x00123456);
  Click(CAdLight::kColor1 + 1);
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x1000051C, 0x00123456)}));
  EXPECT_EQ(panel.lightColor(1), 0x00123456u);
  // The cancelled answer carries white, a colour unlike the stored one, so taking it by mistake
  // would show in both checks below.
  Answer(IDCANCEL, 0x00FFFFFF);
  Click(CAdLight::kColor1 + 1);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(panel.lightColor(1), 0x00123456u);
  // The shadow colour button needs a casting light before it reacts.
  Click(CAdLight::kCast1 + 1);
  Sent();
  Answer(IDOK, 0x00010203);
  Click(CAdLight::kShadowColorButton);
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x1000050F, 0x00010203)}));
  EXPECT_EQ(panel.shadowColor(), 0x00010203u);
  // Three answers were queued, so none left over means each of the three clicks really opened its
  // dialog.
  EXPECT_EQ(PlatformPendingDialogAnswerCount(), 0u);
}

TEST_F(AdLightTest, ResetAndGetSendTheirCommands) {
  Click(CAdLight::kReset);
  Click(CAdLight::kGet);
  EXPECT_EQ(Sent(), (std::vector<Command>{Cmd(0x10000515, 0), Cmd(0x10000518, 0)}));
}

TEST_F(AdLightTest, SetLightShowsALightWithoutSending) {
  // The second argument is the mode's index, the fourth the light counted from zero and the last
  // its colour. The mode list and its text follow the index without a notification.
  panel.SetLight(TRUE, 1, TRUE, 2, 0x00405060);
  EXPECT_TRUE(On(CAdLight::kOn1 + 2));
  EXPECT_TRUE(On(CAdLight::kCast1 + 2));
  EXPECT_TRUE(Enabled(CAdLight::kCast1 + 2));
  EXPECT_TRUE(Enabled(CAdLight::kColor1 + 2));
  EXPECT_EQ(panel.lightColor(2), 0x00405060u);
  EXPECT_STREQ(panel.modeText(), "Coloured shadow");
  EXPECT_EQ(SendMessage(panel.modeList(), LB_GETCURSEL, 0, 0), 1);
  panel.SetLight(FALSE, 0, FALSE, 2, 0x00405060);
  EXPECT_FALSE(On(CAdLight::kOn1 + 2));
  EXPECT_FALSE(Enabled(CAdLight::kCast1 + 2));
  EXPECT_STREQ(panel.modeText(), "Black shadow");
  panel.SetLight(TRUE, 0, TRUE, 7, 0);  // no such light
  // This one check covers all three calls, including the one for light 7, which is outside the
  // four lights.
  EXPECT_TRUE(Sent().empty());
}

TEST_F(AdLightTest, SetParameterSetsRangeEditAndSlider) {
  // A value above the new maximum is clamped to it: 20 with a maximum of 15 shows 15 in the edit
  // and on the slider.
  panel.SetParameter(0x10000502, 20, 15, 0, 1);
  EXPECT_EQ(Text(CAdLight::kSlotBlur), "15");
  int min = 0, max = 0, page = 0;
  panel.GetChildScrollRange(Id(CAdLight::kBlurSlider), &min, &max, &page);
  EXPECT_EQ(max, 15);
  EXPECT_EQ(Scroll(CAdLight::kBlurSlider), 15);
  panel.SetParameter(0x10000500, 90, 360, 0, 1);
  EXPECT_EQ(Text(CAdLight::kSlotAngle1), "90");
  panel.SetParameter(0x10000504, 5, 10, 0, 1);  // not the panel's
  EXPECT_EQ(Text(CAdLight::kSlotOpacity), "0");
}

TEST_F(AdLightTest, SetParameterKeepsAGreyedSlidersThumbHidden) {
  panel.EnableShadowControls();  // no light casts: both shadow sliders greyed, thumbs hidden
  const HWND blurThumb = panel.GetChildImageHWND(Id(CAdLight::kBlurSlider));
  // The style bit is tested because IsWindowVisible also depends on the parents and would be false
  // for a thumb in a hidden window, whatever its own state.
  ASSERT_FALSE(GetWindowLong(blurThumb, GWL_STYLE) & WS_VISIBLE);
  panel.SetParameter(0x10000502, 7, 15, 0, 1);
  // The hidden thumb still takes its new position, so the slider is right when it is enabled
  // again.
  EXPECT_EQ(Scroll(CAdLight::kBlurSlider), 7);
  EXPECT_FALSE(GetWindowLong(blurThumb, GWL_STYLE) & WS_VISIBLE);
  // Light 1 now casts, and the following call enables the sliders. After that a new value must
  // leave the thumb visible.
  panel.SetLight(TRUE, 0, TRUE, 0, 0);
  panel.EnableShadowControls();
  panel.SetParameter(0x10000502, 9, 15, 0, 1);
  EXPECT_TRUE(GetWindowLong(blurThumb, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(AdLightTest, GetValuesGivesTypedValuesClamped) {
  panel.SetParameter(0x10000502, 2, 15, 0, 1);
  // SetWindowText changes the edits without committing them, so GetValues has to parse, clamp and
  // rewrite the texts itself: "045" becomes 45 and a blur of 99 becomes 15.
  SetWindowText(panel.Edit(CAdLight::kSlotAngle1), "045");
  SetWindowText(panel.Edit(CAdLight::kSlotAngle2), "0");
  SetWindowText(panel.Edit(CAdLight::kSlotBlur), "99");
  SetWindowText(panel.Edit(CAdLight::kSlotOpacity), "50");
  // The outputs start at -1, which no range here allows, so one left unwritten can't pass for the
  // expected 0 of angle 2.
  int blur = -1, opacity = -1, angle1 = -1, angle2 = -1;
  panel.GetValues(&blur, &opacity, &angle1, &angle2);
  EXPECT_EQ(angle1, 45);
  EXPECT_EQ(angle2, 0);
  EXPECT_EQ(blur, 15);
  EXPECT_EQ(opacity, 50);
  EXPECT_EQ(Text(CAdLight::kSlotAngle1), "45");
  EXPECT_EQ(Scroll(CAdLight::kBlurSlider), 15);
  EXPECT_EQ(Scroll(CAdLight::kOpacSlider), 50);
  // Reading the values moves the sliders but must not be reported as an edit by the user.
  EXPECT_TRUE(Sent().empty());
}

TEST_F(AdLightTest, TheThumbnailIsStretchedIntoTheDisplay) {
  EXPECT_FALSE(panel.hasThumbnail());
  std::vector<uint8_t> pixels(21 * 21 * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = 0x30;      // B
    pixels[i + 1] = 0x80;  // G
    pixels[i + 2] = 0xC0;  // R
  }
  panel.SetThumbnail(pixels.data(), 21, 21);
  EXPECT_TRUE(panel.hasThumbnail());
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made from the screen's DC because a new memory DC holds a monochrome one and
  // would give a bitmap without colour.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 50, 50);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  panel.AfterChildPaint(Id(CAdLight::kDisplay), "#Display", dc);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0xC0, 0x80, 0x30));
  // The source is only 21 pixels wide and high, so the colour at (41, 41) proves that it was
  // stretched and not just copied.
  EXPECT_EQ(GetPixel(dc, 41, 41), RGB(0xC0, 0x80, 0x30));
  // The swatch of light 1 paints its colour from the origin.
  panel.AfterChildPaint(Id(CAdLight::kColor1), "#color1", dc);
  EXPECT_EQ(GetPixel(dc, 0, 0), static_cast<COLORREF>(0x0000FF));
  // A bitmap can't be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  panel.SetThumbnail(nullptr, 42, 42);  // nothing to take: the old thumbnail stays
  EXPECT_TRUE(panel.hasThumbnail());
}

TEST_F(AdLightTest, TheShownPanelPaintsSwatchesModeTextAndThumbnail) {
  // Light 2, the shadow and the thumbnail get green, blue and red in turn, so a picture drawn into
  // the wrong place gives the wrong colour below.
  panel.SetLight(TRUE, 1, TRUE, 1, 0x0000C000);
  panel.SetExtraColor(0x00C00000);
  panel.EnableShadowControls();
  std::vector<uint8_t> pixels(42 * 42 * 4, 0);
  for (size_t i = 0; i < pixels.size(); i += 4) pixels[i + 2] = 0xE0;  // red
  panel.SetThumbnail(pixels.data(), 42, 42);
  // Painting happens through messages, so they have to be handled before any pixel is read.
  Pump();
  auto centre = [&](int row) {
    RECT r{};
    panel.GetChildRect(Id(row), &r);
    return PlatformGetWindowPixel(panel.GetHWND(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  EXPECT_EQ(centre(CAdLight::kColor1 + 1), static_cast<COLORREF>(0x0000C000));
  EXPECT_EQ(centre(CAdLight::kShadowColor), static_cast<COLORREF>(0x00C00000));
  EXPECT_EQ(centre(CAdLight::kDisplay), static_cast<COLORREF>(0x000000E0));
  // The mode face shows dark text on its light cell.
  RECT face{};
  panel.GetChildRect(Id(CAdLight::kModeFace), &face);
  // Counts pixels whose red part, the low byte of a COLORREF, is under 0x40. More than ten is
  // enough to prove there is text without depending on the exact shape of the letters.
  int dark = 0;
  for (int x = face.left + 3; x < face.left + 60; ++x)
    for (int y = face.top; y < face.bottom; ++y) dark += (PlatformGetWindowPixel(panel.GetHWND(), x, y) & 0xFF) < 0x40;
  EXPECT_GT(dark, 10);
  // A picture of the panel is written only when the variable is set, and the test's result doesn't
  // depend on it.
  if (const char* shots = std::getenv("LUMORA_SHOTS"))
    PlatformWriteWindowPng(panel.GetHWND(), TRUE, (std::string(shots) + "/advance8.png").c_str());
}

}  // namespace
