// Every value of the text and material pages round trip: the scene's value synced into the
// panel, shown, changed with the panel's own control, sent as a command, handled by the main
// window's command code into the scene, and synced back showing the same.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "panels/page_objects.h"
#include "scene/page_sync.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "shell/command_families.h"
#include "support/panel_fixture.h"

namespace {

// The round trip has no running main window behind it: SyncPageFromDesc brings scene values into
// the panel, clicks leave commands in the recording window, and Deliver passes these on to the
// scene by hand.
class MaterialRoundTrip : public PanelFixture {
 protected:
  void SetUp() override {
    ASSERT_NE(Open(material, "Advance4.cnt"), nullptr);
    g_pAdMaterial = &material;
    RegisterTextMaterialSetters();
    g_currentMaterial = {};
    // The map values pack X into the low word and Y into the high word: 0x00020003 is X 3 and Y 2,
    // and the offset 0x00300020 is X 32 and Y 48. X and Y differ in each, so a swap would show.
    g_currentMaterial.iMapRepeat = 0x00020003;
    g_currentMaterial.iMapScale = 0x00040005;
    g_currentMaterial.iMapOffset = 0x00300020;
    g_currentMaterial.fSpecular = 30.0f;
    g_currentMaterial.fGloss = 60.0f;
    g_currentMaterial.fOpacity = 70.0f;
    g_currentMaterial.iOpacityMode = 1;
  }
  void TearDown() override {
    // The global pointer goes first, as the panel is a member of this fixture; the sub panels go
    // before the panel that hosts them.
    g_pAdMaterial = nullptr;
    material.DestroySubPanels();
    material.Close();
    FreeNumberEditRegistry();
  }
  // Hands what the panel sent to the main window's material commands.
  void Deliver() {
    // Replays the commands in the order they were sent, then empties the list so that the next
    // call does not apply them twice.
    for (const Command& c : main->commands) MaterialEffectCommand(frame.get(), static_cast<int>(c.wParam), c.lParam);
    main->commands.clear();
  }
  std::string Shown(CPagePanel& p, int slot) {
    char text[16] = {};
    GetWindowText(p.Edit(slot), text, sizeof text);
    return text;
  }
  CAdMaterial material;
};

TEST_F(MaterialRoundTrip, EveryMaterialValueGoesThroughTheArrowsAndBack) {
  using M = CAdMaterialMap;
  using P = CAdMaterialProperty;
  // upRow is a row of the panel's child table, which Id turns into the child id to click.
  struct Case { CPagePanel* panel; int slot; int upRow; int before; int after; };
  SyncPageFromDesc(4, 0);
  const Case cases[] = {
      {&material.map(), M::kRepeatXSlot, M::kRepeatX1, 3, 4},  {&material.map(), M::kRepeatYSlot, M::kRepeatY1, 2, 3},
      {&material.map(), M::kScaleXSlot, M::kScaleX1, 5, 6},    {&material.map(), M::kScaleYSlot, M::kScaleY1, 4, 5},
      {&material.map(), M::kOffsetXSlot, M::kOffsetX1, 32, 33}, {&material.map(), M::kOffsetYSlot, M::kOffsetY1, 48, 49},
      {&material.map(), M::kOpacitySlot, M::kOP1Up, 70, 71},
  };
  ClickOn(material, material.Id(CAdMaterial::kMapPage));
  // Drops whatever the page switch sent, so that Deliver handles only the arrow clicks.
  main->commands.clear();
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(*c.panel, c.slot), std::to_string(c.before)) << c.slot;
    // A press without a timer tick steps once, so each value after is the one before plus 1.
    ClickOn(*c.panel, c.panel->Id(c.upRow));
    Deliver();
  }
  // Fills the panel from the scene again, so the texts checked next have to agree with what the
  // commands stored there.
  SyncPageFromDesc(4, 0);
  for (const Case& c : cases) EXPECT_EQ(Shown(*c.panel, c.slot), std::to_string(c.after)) << c.slot;
  // X went from 3 to 4 and Y from 2 to 3, without disturbing each other's word. The offsets 33 and
  // 49 are 0x21 and 0x31.
  EXPECT_EQ(g_currentMaterial.iMapRepeat, 0x00030004);
  EXPECT_EQ(g_currentMaterial.iMapOffset, 0x00310021);
  EXPECT_FLOAT_EQ(g_currentMaterial.fOpacity, 71.0f);

  ClickOn(material, material.Id(CAdMaterial::kProPage));
  main->commands.clear();
  EXPECT_EQ(Shown(material.property(), P::kSpecular), "30");
  ClickOn(material.property(), material.property().Id(P::kSpecAdd));
  ClickOn(material.property(), material.property().Id(P::kGlosMin));
  // A COLORREF has red in its low byte, so 0x0000ff is pure red and its component arrives in the
  // scene as 255 / 255 = 1.0. The answer is queued before the click that opens the dialog.
  PlatformDialogAnswer red{PLATFORM_DIALOG_COLOR, nullptr, IDOK, nullptr, 0x0000ff};
  PlatformPushDialogAnswerEx(&red);
  ClickOn(material.property(), material.property().Id(P::kCComBut));
  Deliver();
  EXPECT_FLOAT_EQ(g_currentMaterial.fColor[0], 1.0f);
  SyncPageFromDesc(4, 0);
  EXPECT_EQ(Shown(material.property(), P::kSpecular), "31");
  EXPECT_EQ(Shown(material.property(), P::kGloss), "59");
  EXPECT_EQ(material.property().color(), 0x0000ffu);
}

TEST_F(MaterialRoundTrip, CoordinateItemAndOpacityModeComeBack) {
  using M = CAdMaterialMap;
  SyncPageFromDesc(4, 0);
  ClickOn(material, material.Id(CAdMaterial::kMapPage));
  main->commands.clear();
  ClickOn(material.map(), material.map().Id(M::kOpacB));
  Deliver();
  // The setup put the mode at 1, so 2 can only come from the delivered click.
  EXPECT_EQ(g_currentMaterial.iOpacityMode, 2);
  ClickOn(material.map(), material.map().Id(M::kTT));
  Deliver();
  EXPECT_EQ(g_textureSwitch, 1);
  SyncPageFromDesc(4, 0);
  // Starts at 0, so the 1 expected below must come from the button's state.
  int on = 0;
  material.map().GetChildButtonState(material.map().Id(M::kOpacB), &on);
  EXPECT_EQ(on, 1);
}

}  // namespace
