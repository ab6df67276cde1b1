// Scene -> page sync -> panel -> its controls -> command -> scene -> page sync, for every
// setter of the light and image-processing panels: the scene gets back what it held and the
// panels show the same again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/page_objects.h"
#include "scene/page_setters.h"
#include "scene/page_sync.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "scene/scene_transfer.h"
#include "scene/studio_state.h"
#include "shell/command_families.h"
#include "shell/light_commands.h"
#include "support/panel_driving.h"
#include "support/panel_fixture.h"

namespace {

// Checks that a scene shown on the light and image-processing panels can be restored from what the
// panels show. Each test fills the scene globals, syncs the panel and keeps its texts, then
// overwrites the scene and works the controls. The main window just records the resulting
// commands; Replay hands them to LightImageCommand, and a second sync must give the same texts.
// Byte makes colours that are whole multiples of 1/255, so passing through an 8-bit colour loses
// nothing.
float Byte(int k) { return static_cast<float>(k) / 255.0f; }

// Keeps both panels open for the length of a test. The scene lives in globals, not in the fixture,
// so SetUp resets the image description and points the page globals at these panels.
class LightImageRoundTrip : public PanelFixture {
 protected:
  void SetUp() override {
    ASSERT_NE(Open(light, "Advance8.cnt"), nullptr);
    ASSERT_NE(Open(proc, "Advance9.cnt"), nullptr);
    // Out of the way of the light panel's clicks; its sub-panels are clicked directly.
    proc.ShowContent(SW_HIDE);
    g_pAdLight = &light;
    g_pAdImageProc = &proc;
    RegisterLightImageSetters();
    ResetImageDesc(1);
    g_fullRender = 1;
    frame->advanceOpen[8] = 1;
  }
  void TearDown() override {
    // The panels are members and die with the fixture, so the globals that lead to them are
    // cleared before they close.
    g_pAdLight = nullptr;
    g_pAdImageProc = nullptr;
    g_pageSetters.light = nullptr;
    g_pageSetters.imageProc = nullptr;
    proc.Close();
    light.Close();
    FreeNumberEditRegistry();
  }
  // The panels' commands, handled by the main frame's family as the main window would.
  void Replay() {
    // The record is copied and emptied first, so a command sent while another is handled neither
    // disturbs the loop nor gets replayed.
    std::vector<Command> sent = main->commands;
    main->commands.clear();
    for (const Command& c : sent) LightImageCommand(frame.get(), static_cast<int>(c.wParam), c.lParam);
  }
  // Joins the edit texts in slot order, so one string comparison covers the whole sub-panel and a
  // failure prints both sides.
  static std::string Texts(CPagePanel& p, int count) {
    std::string all;
    for (int slot = 0; slot < count; ++slot) {
      char text[16] = {};
      GetWindowText(p.Edit(slot), text, sizeof text);
      all += std::string(text) + " ";
    }
    return all;
  }
  std::string ProcTexts() {
    return Texts(*proc.colour(), 8) + "| " + Texts(*proc.glow(), 2) + "| " + Texts(*proc.shadow(), 4);
  }
  // Takes in the number edits, each light's on and cast buttons and colour, the mode text and the
  // shadow colour. The lights that are not selected count too, so a sync that spoiled one of them
  // would show.
  std::string LightTexts() {
    std::string all;
    for (int slot = 0; slot < CAdLight::kSlots; ++slot) {
      char text[16] = {};
      GetWindowText(light.Edit(slot), text, sizeof text);
      all += std::string(text) + " ";
    }
    for (int i = 0; i < 4; ++i) {
      int on = 0, cast = 0;
      light.GetChildButtonState(light.Id(CAdLight::kOn1 + i), &on);
      light.GetChildButtonState(light.Id(CAdLight::kCast1 + i), &cast);
      all += std::to_string(on) + std::to_string(cast) + std::to_string(light.lightColor(i)) + " ";
    }
    return all + light.modeText() + " " + std::to_string(light.shadowColor());
  }
  void Click(CContent& p, int child) { ClickOn(p, child); }
  // A toggle clicked twice ends as it began but sends both states. The shown state goes last, so
  // that is what the replay leaves in the scene.
  void ClickTwice(CContent& p, int child) {
    ClickOn(p, child);
    ClickOn(p, child);
  }
  // Queues an accepted colour dialog and so must come before the click that opens it. The :: is
  // needed because the plain name would find this one-parameter member.
  static void AnswerColour(COLORREF colour) { ::AnswerColour(IDOK, colour); }

  CAdLight light;
  CAdImageProc proc;
};

TEST_F(LightImageRoundTrip, LightPage) {
  LightRecord& l = g_currentLight;
  SceneDesc& s = m_oImageDesc.oSceneDesc;
  l.iLightFlags = 0x20000 | 0x6;  // light 2 selected; lights 2 and 3 on
  l.fLightAngle1[1] = 120;
  l.fLightAngle2[1] = 35;
  for (int i = 0; i < 4; ++i) {
    // The values differ by light and by channel, so a mix-up of lights or of red, green and blue
    // cannot pass.
    l.fLightColor[i][0] = Byte(10 + i);
    l.fLightColor[i][1] = Byte(100 + i);
    l.fLightColor[i][2] = Byte(200 + i);
  }
  s.fShadowBlur = 6 / 15.0f;
  s.fShadowOpacity = 0.37f;
  s.fShadowColor[0] = Byte(1), s.fShadowColor[1] = Byte(2), s.fShadowColor[2] = Byte(3);
  // Bit 1 stands for light 2, matching the kCast1 + 1 button clicked below.
  s.iShadowLights = 0x2;
  s.iShadowMode = 2;
  // l and s are references to the globals that are about to change, so the expected values must be
  // copies.
  const LightRecord expectedLight = l;
  const SceneDesc expectedScene = s;
  SyncLightPage();
  const std::string shown = LightTexts();

  // Another state in the scene, then every control sends what it shows.
  l.iLightFlags = 0x20000;
  // The fields compared after the replay get values other than the expected ones, so they match
  // again just when a command has written them. Light 2 stays selected, which is why its angles,
  // at index 1, are the ones cleared.
  l.fLightAngle1[1] = l.fLightAngle2[1] = 0;
  for (auto& colour : l.fLightColor) colour[0] = colour[1] = colour[2] = 0;
  s.fShadowBlur = s.fShadowOpacity = 0;
  s.fShadowColor[0] = s.fShadowColor[1] = s.fShadowColor[2] = 0.5f;
  s.iShadowLights = 0;
  s.iShadowMode = 0;
  g_lightShadowMode = static_cast<int>(0x80000000u);

  // Everything is clicked first, as the panel shows the scene, then handled in order.
  for (int i : {1, 2}) ClickTwice(light, light.Id(CAdLight::kOn1 + i));
  ClickTwice(light, light.Id(CAdLight::kCast1 + 1));
  for (int i : {1, 2}) {
    // The dialog answers with the colour the panel already shows, so the panel does not change but
    // the colour is still sent.
    AnswerColour(light.lightColor(i));
    Click(light, light.Id(CAdLight::kColor1 + i));
  }
  AnswerColour(light.shadowColor());
  Click(light, light.Id(CAdLight::kShadowColorButton));
  Click(light, light.Id(CAdLight::kLight1 + 1));
  // Each step is followed by its opposite, so the number returns to where it was and the last
  // command of each pair carries the value first shown.
  for (int row : {CAdLight::kAngle1Up, CAdLight::kAngle1Down, CAdLight::kAngle2Up, CAdLight::kAngle2Down,
                  CAdLight::kBlurAdd, CAdLight::kBlurMin, CAdLight::kOpacAdd, CAdLight::kOpacMin})
    Click(light, light.Id(row));
  Click(light, light.Id(CAdLight::kModeButton));
  SendMessage(light.modeList(), LB_SETCURSEL, static_cast<WPARAM>(SendMessage(light.modeList(), LB_GETCURSEL, 0, 0)), 0);
  // LB_SETCURSEL does not notify the parent, so the selection change that a user's click would
  // cause is sent by hand.
  SendMessage(light.GetHWND(), WM_COMMAND, MAKEWPARAM(10, LBN_SELCHANGE), reinterpret_cast<LPARAM>(light.modeList()));
  Replay();

  EXPECT_EQ(l.iLightFlags, expectedLight.iLightFlags);
  EXPECT_FLOAT_EQ(l.fLightAngle1[1], 120);
  EXPECT_FLOAT_EQ(l.fLightAngle2[1], 35);
  // Just lights 2 and 3 had their colour buttons clicked, so these are the colours the commands
  // can bring back.
  for (int i : {1, 2})
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(l.fLightColor[i][c], expectedLight.fLightColor[i][c]) << i << c;
  EXPECT_FLOAT_EQ(s.fShadowBlur, expectedScene.fShadowBlur);
  EXPECT_FLOAT_EQ(s.fShadowOpacity, expectedScene.fShadowOpacity);
  for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(s.fShadowColor[c], expectedScene.fShadowColor[c]);
  EXPECT_EQ(s.iShadowLights, expectedScene.iShadowLights);
  EXPECT_EQ(s.iShadowMode, expectedScene.iShadowMode);
  // Lights 1 and 4 are off: their colours come back from the record, not the panel.
  for (int i : {0, 3}) l.fLightColor[i][0] = expectedLight.fLightColor[i][0], l.fLightColor[i][1] = expectedLight.fLightColor[i][1],
                       l.fLightColor[i][2] = expectedLight.fLightColor[i][2];
  SyncLightPage();
  EXPECT_EQ(LightTexts(), shown);
  // A dialog that failed to open would leave its queued colour behind.
  EXPECT_EQ(PlatformPendingDialogAnswerCount(), 0u);
}

TEST_F(LightImageRoundTrip, ImageProcessingPage) {
  ImageDesc& d = m_oImageDesc;
  SceneDesc& s = d.oSceneDesc;
  // The scene values are written as a bar position times its step, so they survive the trip
  // through whole positions: 30 * 0.9 is 27, a glow strength of 8 * 0.05 is 0.4, and an offset of
  // -10 * 0.02 + 0.5 is 0.3.
  d.oImageProcDesc.oColumn1 = ColorColumn{static_cast<float>(30 * 0.9), 4, -12.0f, 33.0f};
  d.oImageProcDesc.oColumn2 = ColorColumn{static_cast<float>(-20 * 0.9), -2, 5.0f, -70.0f};
  d.fGlowStrength = 8 * 0.05f;
  s.iGlowSize = 6;
  s.iGlowOn = 1;
  s.fGlowColor[0] = Byte(40), s.fGlowColor[1] = Byte(50), s.fGlowColor[2] = Byte(60);
  s.fShadowBlur = 9 / 15.0f;
  s.fShadowOpacity = 0.61f;
  s.fShadowOffsetX = -10 * 0.02f + 0.5f;
  s.fShadowOffsetY = 7 * 0.02f + 0.5f;
  s.fShadowColor[0] = Byte(70), s.fShadowColor[1] = Byte(80), s.fShadowColor[2] = Byte(90);
  s.iShadowMode = 3;
  // A copy again, since d refers to the global that is cleared next.
  const ImageDesc expected = d;
  for (int detail : {1, 2, 3, 4}) SyncPageFromDesc(PAGE_IMAGE_PROCESSING, detail);
  const std::string shown = ProcTexts();

  d.oImageProcDesc.oColumn1 = d.oImageProcDesc.oColumn2 = ColorColumn{};
  d.fGlowStrength = 0;
  s.iGlowSize = 1;
  s.iGlowOn = 0;
  // An offset of 0.5 belongs to bar position 0, so 0 here is clearly apart from the 0.3 and 0.64
  // expected back.
  s.fShadowBlur = s.fShadowOpacity = s.fShadowOffsetX = s.fShadowOffsetY = 0;
  for (int c = 0; c < 3; ++c) s.fGlowColor[c] = s.fShadowColor[c] = 0;
  s.iShadowMode = 0;

  // Every scroll bar reports its value; the effects' toggles and colours send theirs.
  const char* colourBars[] = {"|Bri1", "|Bri2", "|Con1", "|Con2", "|Hue1", "|Hue2", "|Sat1", "|Sat2"};
  // The click is reported without moving the bar, so the command carries the value that the sync
  // put there.
  for (const char* bar : colourBars) proc.colour()->ChildClick(proc.colour()->GetChildByName(bar), bar);
  for (const char* bar : {"|Bri", "|Con"}) proc.glow()->ChildClick(proc.glow()->GetChildByName(bar), bar);
  for (const char* bar : {"|Blur", "|Opac", "|offx", "|offy"})
    proc.shadow()->ChildClick(proc.shadow()->GetChildByName(bar), bar);
  // Both effects are worked through their common base. The casts are needed because a braced list
  // in a range-for must have a single element type.
  for (CImageProcEffect* effect : {static_cast<CImageProcEffect*>(proc.glow()), static_cast<CImageProcEffect*>(proc.shadow())}) {
    int on = effect->GetChildByName("%on");
    // The state is set before the click is reported. Off goes first and on second, so the last
    // command leaves the effect on, as the scene had it.
    effect->SetChildButtonState(on, 0);
    effect->ChildClick(on, "%on");
    effect->SetChildButtonState(on, 1);
    effect->ChildClick(on, "%on");
    AnswerColour(effect->colour());
    effect->ChildClick(effect->GetChildByName("color1"), "color1");
  }
  Replay();

  // got points into the live scene and want into the copy, so the loop compares the two columns
  // field by field.
  const ColorColumn* got[2] = {&d.oImageProcDesc.oColumn1, &d.oImageProcDesc.oColumn2};
  const ColorColumn* want[2] = {&expected.oImageProcDesc.oColumn1, &expected.oImageProcDesc.oColumn2};
  for (int c = 0; c < 2; ++c) {
    EXPECT_FLOAT_EQ(got[c]->fBrightness, want[c]->fBrightness) << c;
    EXPECT_EQ(got[c]->iContrast, want[c]->iContrast) << c;
    EXPECT_FLOAT_EQ(got[c]->fHue, want[c]->fHue) << c;
    EXPECT_FLOAT_EQ(got[c]->fSaturation, want[c]->fSaturation) << c;
  }
  EXPECT_FLOAT_EQ(d.fGlowStrength, expected.fGlowStrength);
  EXPECT_EQ(s.iGlowSize, 6);
  EXPECT_EQ(s.iGlowOn, 1);
  EXPECT_FLOAT_EQ(s.fShadowBlur, expected.oSceneDesc.fShadowBlur);
  EXPECT_FLOAT_EQ(s.fShadowOpacity, expected.oSceneDesc.fShadowOpacity);
  EXPECT_FLOAT_EQ(s.fShadowOffsetX, expected.oSceneDesc.fShadowOffsetX);
  EXPECT_FLOAT_EQ(s.fShadowOffsetY, expected.oSceneDesc.fShadowOffsetY);
  for (int c = 0; c < 3; ++c) {
    EXPECT_FLOAT_EQ(s.fGlowColor[c], expected.oSceneDesc.fGlowColor[c]);
    EXPECT_FLOAT_EQ(s.fShadowColor[c], expected.oSceneDesc.fShadowColor[c]);
  }
  // The shadow was switched off and on again, yet the mode must return as 3 and not merely as some
  // mode that is on.
  EXPECT_EQ(s.iShadowMode, 3);
  // The second sync reads the restored scene, so equal texts close the circle from scene to panel
  // and back.
  for (int detail : {1, 2, 3, 4}) SyncPageFromDesc(PAGE_IMAGE_PROCESSING, detail);
  EXPECT_EQ(ProcTexts(), shown);
  EXPECT_EQ(PlatformPendingDialogAnswerCount(), 0u);
}

}  // namespace
