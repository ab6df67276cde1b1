// The material Advance panels on their skins: tabs, thumbnail, the coordinate picture list,
// the map's spins and pictures, the opacity modes, the colour and the values read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "imaging/image.h"
#include "panels/ad_material.h"
#include "panels/number_edit.h"
#include "support/panel_fixture.h"

namespace {

namespace fs = std::filesystem;
using M = CAdMaterialMap;
using P = CAdMaterialProperty;

// A w x h picture of one colour written where the studio reads `relative` from.
void WritePicture(const std::string& relative, int w, int h, unsigned char blue) {
  // The cast comes first so that the whole product is computed as size_t and not as int.
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
  // Bytes go in the order blue, green, red, alpha. Only blue varies between pictures, and alpha
  // 255 makes them opaque.
  for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = blue, pixels[i + 1] = 20, pixels[i + 2] = 30, pixels[i + 3] = 255;
  imaging::Image* image = imaging::CreateImage(w, h, "BGRA", pixels.data());
  ASSERT_NE(image, nullptr);
  // The path needs a folder part, because that folder is created here. A failed assertion in this
  // helper ends only the helper, and the calling test goes on.
  fs::create_directories(fs::path(relative).parent_path());
  ASSERT_TRUE(imaging::WriteImage(image, relative.c_str()));
  imaging::DestroyImage(image);
}

class AdMaterialTest : public PanelFixture {
 protected:
  // The picture has to exist before Open, because the map page builds its coordinate list from it.
  // At 70 x 175 it holds two columns and five rows of 35 pixels.
  void SetUp() override {
    // Five rows of a normal and a selected 35 x 35 picture.
    WritePicture("System/Coordinate.gif", 70, 175, 90);
    ASSERT_NE(Open(panel, "Advance4.cnt"), nullptr);
  }
  // The sub-panels are destroyed while the panel that holds them is still open, and the edit
  // registry is freed last.
  void TearDown() override {
    panel.DestroySubPanels();
    panel.Close();
    FreeNumberEditRegistry();
  }
  CAdMaterialMap& map() { return panel.map(); }
  // The panel opens on the property page, so a test that clicks controls of the map has to show
  // that page first.
  void ShowMap() { ClickOn(panel, panel.Id(CAdMaterial::kMapPage)); }
  // Rows are looked up in the table of the panel passed in, so a row constant must be paired with
  // the panel of its own class.
  void Click(CPagePanel& p, int row) { ClickOn(p, p.Id(row)); }
  bool On(CPagePanel& p, int row) {
    int on = 0;
    p.GetChildButtonState(p.Id(row), &on);
    return on != 0;
  }
  bool Enabled(CPagePanel& p, int row) { return IsWindowEnabled(p.GetChildResponseHWND(p.Id(row))) != 0; }
  std::string Text(CPagePanel& p, int slot) {
    char text[16] = {};
    GetWindowText(p.Edit(slot), text, sizeof text);
    return text;
  }
  // The key goes straight to the list's window, so the test doesn't depend on which window has the
  // focus.
  void Key(int vk) {
    SendMessage(map().coordinateList(), WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
    Pump();
  }

  CAdMaterial panel;
};

TEST_F(AdMaterialTest, EverySkinHoldsTheChildrenItsClassLooksUp) {
  for (int row = 0; row < CAdMaterial::kRows; ++row) EXPECT_GE(panel.Id(row), 0) << panel.RowName(row);
  for (int row = 0; row < P::kRows; ++row) EXPECT_GE(panel.property().Id(row), 0) << panel.property().RowName(row);
  for (int row = 0; row < M::kRows; ++row) EXPECT_GE(map().Id(row), 0) << map().RowName(row);
  // The count comes from the picture written in SetUp, so it also proves that the file was found
  // and cut into its rows.
  EXPECT_EQ(map().coordinateCount(), M::kCoordinateItems);
  EXPECT_EQ(panel.property().color(), 0x640000u);
}

TEST_F(AdMaterialTest, TabsSwapTheSubPanelsAndSelectPropertyTabOnlyPressesTheTab) {
  EXPECT_TRUE(IsWindowVisible(panel.property().GetHWND()));
  EXPECT_FALSE(IsWindowVisible(map().GetHWND()));
  ShowMap();
  EXPECT_TRUE(IsWindowVisible(map().GetHWND()));
  EXPECT_FALSE(IsWindowVisible(panel.property().GetHWND()));
  // The button state and the visible page can differ after this call: the property tab is pressed
  // while the map stays on screen.
  panel.SelectPropertyTab();
  EXPECT_TRUE(On(panel, CAdMaterial::kProPage));
  EXPECT_TRUE(IsWindowVisible(map().GetHWND()));
}

TEST_F(AdMaterialTest, ButtonsSendTheirCommands) {
  for (int row : {CAdMaterial::kReset, CAdMaterial::kUpdate1, CAdMaterial::kUpdate2}) Click(panel, row);
  EXPECT_EQ(main->commands, (std::vector<Command>{{0x10000445, 0}, {0x1000043E, 0}, {0x1000043F, 0}}));
}

TEST_F(AdMaterialTest, ThumbnailKeepsTheRenderedPixels) {
  std::vector<unsigned char> pixels(64 * 64 * 4, 0x7f);
  panel.SetThumbnail(pixels.data(), 64, 64);
  EXPECT_EQ(panel.thumbnailWidth(), 64);
  ASSERT_NE(panel.thumbnailBits(), nullptr);
  // Index 64 * 64 * 4 - 1 = 16383 is the last byte, so the thumbnail must reach to the end of the
  // pixels and not stop at a smaller size.
  EXPECT_EQ(static_cast<const unsigned char*>(panel.thumbnailBits())[64 * 64 * 4 - 1], 0x7f);
  panel.Repaint();
}

TEST_F(AdMaterialTest, CoordinateListOpensClosesAndChoosesByKeys) {
  ShowMap();
  Click(map(), M::kCood);
  ASSERT_TRUE(map().listOpen());
  // While the list is open the edit under it is hidden and the texture button greyed, and closing
  // must bring the edit back.
  EXPECT_FALSE(IsWindowVisible(map().Edit(M::kRepeatXSlot)));
  EXPECT_FALSE(Enabled(map(), M::kTexComBut));
  Click(map(), M::kCood);  // the opener closes it again and sends nothing
  EXPECT_FALSE(map().listOpen());
  EXPECT_TRUE(IsWindowVisible(map().Edit(M::kRepeatXSlot)));
  EXPECT_TRUE(main->commands.empty());

  // A second child opens the same list as kCood does.
  Click(map(), M::kCood1);
  ASSERT_TRUE(map().listOpen());
  // Seven steps down in a list of five stop at the last index, 4, and do not wrap to the top.
  for (int i = 0; i < 7; ++i) Key(VK_DOWN);
  EXPECT_EQ(SendMessage(map().coordinateList(), LB_GETCURSEL, 0, 0), 4);
  // Moving the selection has sent nothing so far. Return sends the index once, stores it and
  // closes the list.
  Key(VK_RETURN);
  EXPECT_EQ(main->commands, (std::vector<Command>{{0x10000435, 4}}));
  EXPECT_EQ(map().coordinateIndex(), 4);
  EXPECT_FALSE(map().listOpen());
}

TEST_F(AdMaterialTest, AClickElsewhereClosesTheList) {
  ShowMap();
  Click(map(), M::kCood);
  ASSERT_TRUE(map().listOpen());
  // The texture toggle stands for any control outside the list. Only the closing is checked, not
  // what the toggle does with the click.
  Click(map(), M::kTT);
  EXPECT_FALSE(map().listOpen());
}

TEST_F(AdMaterialTest, MapArrowsStopAtTheirBoundsAndAHeldArrowReportsOnce) {
  ShowMap();
  map().SetParameter(0x10000429, 8, 8, 1, 1);
  // Repeat X is at its maximum of 8, so this arrow changes nothing and sends nothing. The other
  // arrow goes to 7 and does send.
  Click(map(), M::kRepeatX1);
  EXPECT_TRUE(main->commands.empty());
  Click(map(), M::kRepeatX2);
  EXPECT_EQ(main->commands, (std::vector<Command>{{0x10000438, 7}}));
  main->commands.clear();
  map().SetParameter(0x1000042E, 10, 100, 0, 1);
  Hold(map(), map().Id(M::kOffsetX1), 6);
  ASSERT_EQ(main->commands.size(), 1u);
  EXPECT_EQ(main->commands[0].wParam, 0x1000043Cu);
  // The command is compared with the value the range ended on, so the test needs no fixed number
  // of steps, only one command and a value above 10.
  EXPECT_EQ(main->commands[0].lParam, map().Range(M::kOffsetXSlot).value);
  EXPECT_GT(map().Range(M::kOffsetXSlot).value, 10);
}

TEST_F(AdMaterialTest, SettersReachTheirSubPanel) {
  // The last field is the text after clamping, which differs from the value where that lies
  // outside its bounds: gloss 0 shows "1" and repeat Y 9 shows "8".
  struct Case { int id; CPagePanel* panel; int slot; int value; const char* shown; };
  const Case cases[] = {
      {0x10000427, &panel.property(), P::kSpecular, 35, "35"}, {0x10000428, &panel.property(), P::kGloss, 0, "1"},
      {0x10000429, &map(), M::kRepeatXSlot, 3, "3"},           {0x1000042A, &map(), M::kRepeatYSlot, 9, "8"},
      {0x1000042B, &map(), M::kOpacitySlot, 60, "60"},         {0x1000042C, &map(), M::kScaleXSlot, 2, "2"},
      {0x1000042D, &map(), M::kScaleYSlot, 5, "5"},            {0x1000042E, &map(), M::kOffsetXSlot, 70, "70"},
      {0x1000042F, &map(), M::kOffsetYSlot, 0, "0"},
  };
  // Each pair is maximum, then minimum, and belongs to the case at the same position, so the two
  // tables must be changed together.
  const int bounds[][2] = {{100, 0}, {100, 1}, {8, 1}, {8, 1}, {100, 0}, {8, 1}, {8, 1}, {100, 0}, {100, 0}};
  int i = 0;
  for (const Case& c : cases) {
    panel.SetParameter(c.id, c.value, bounds[i][0], bounds[i][1], 1);
    EXPECT_EQ(Text(*c.panel, c.slot), c.shown) << std::hex << c.id;
    ++i;
  }
  int value = 0;
  panel.property().GetChildScrollValue(panel.property().Id(P::kSpec), &value);
  // The specular value has to reach the slider as well as the edit.
  EXPECT_EQ(value, 35);
  panel.SetParameter(0x10000430, 1, 1, 1, 1);  // not a setter id: nothing
}

TEST_F(AdMaterialTest, OpacityModesArmTheirControls) {
  // The arguments are the colour, the coordinate index and the opacity mode. Mode 0 greys both
  // opacity controls, 1 enables the edit and 2 the opacity picture, so edit and picture are not
  // enabled together.
  panel.SetColorAndOpacity(0x0000ff, 2, 0);
  EXPECT_FALSE(On(map(), M::kOpacA));
  EXPECT_FALSE(On(map(), M::kOpacB));
  EXPECT_FALSE(IsWindowEnabled(map().Edit(M::kOpacitySlot)));
  EXPECT_FALSE(Enabled(map(), M::kOP2Com));
  EXPECT_EQ(map().coordinateIndex(), 2);
  EXPECT_EQ(panel.property().color(), 0x0000ffu);
  panel.SetColorAndOpacity(0, 0, 1);
  EXPECT_TRUE(On(map(), M::kOpacA));
  EXPECT_TRUE(IsWindowEnabled(map().Edit(M::kOpacitySlot)));
  panel.SetColorAndOpacity(0, 0, 2);
  EXPECT_TRUE(On(map(), M::kOpacB));
  EXPECT_FALSE(IsWindowEnabled(map().Edit(M::kOpacitySlot)));
  EXPECT_TRUE(Enabled(map(), M::kOP2Com));
  ShowMap();
  main->commands.clear();
  Click(map(), M::kOpacA);
  EXPECT_EQ(main->commands, (std::vector<Command>{{0x10000443, 1}}));
  Click(map(), M::kOpacB);
  // The earlier command is still in the record, so only the newest one is compared. A click on a
  // mode button sends the number of its mode.
  EXPECT_EQ(main->commands.back(), (Command{0x10000443, 2}));
}

TEST_F(AdMaterialTest, TexturePictureTurnsTheTextureOnAndOpacityByValueOff) {
  WritePicture("map/wood.png", 40, 30, 200);
  panel.SetColorAndOpacity(0, 0, 1);
  EXPECT_FALSE(On(map(), M::kTT));
  // The second argument picks the target, 1 for the texture and 2 for the opacity picture. Loading
  // a texture also switches opacity by value off, so its edit is greyed although mode 1 was set
  // just before.
  EXPECT_EQ(map().SetPicture(".\\map\\wood.png", 1), 1);
  EXPECT_TRUE(map().HasPicture(1));
  EXPECT_TRUE(On(map(), M::kTT));
  EXPECT_FALSE(On(map(), M::kOpacA));
  EXPECT_FALSE(IsWindowEnabled(map().Edit(M::kOpacitySlot)));
  EXPECT_TRUE(Enabled(map(), M::kTexCom));
}

TEST_F(AdMaterialTest, UnreadablePicturesKeepTheOldOneAndNoPathClearsIt) {
  WritePicture("map/wood.png", 40, 30, 200);
  // fopen creates no folders, so this relies on WritePicture having made "map" above.
  std::FILE* junk = std::fopen("map/broken.png", "wb");
  std::fputs("not a picture", junk);
  std::fclose(junk);
  ASSERT_EQ(map().SetPicture(".\\map\\wood.png", 2), 1);
  EXPECT_TRUE(On(map(), M::kOpacB));
  // One file exists but can't be decoded and the next doesn't exist. Both give 0 and leave the
  // loaded picture in place.
  EXPECT_EQ(map().SetPicture(".\\map\\broken.png", 2), 0);
  EXPECT_EQ(map().SetPicture(".\\map\\missing.png", 2), 0);
  EXPECT_TRUE(map().HasPicture(2));
  // Clearing also returns 0, so the result alone doesn't tell a failed load from a removed
  // picture. HasPicture does.
  EXPECT_EQ(map().SetPicture(nullptr, 2), 0);
  EXPECT_FALSE(map().HasPicture(2));
  EXPECT_FALSE(Enabled(map(), M::kOP2Com));
  EXPECT_EQ(map().SetPicture(".\\map\\wood.png", 3), 1);  // another which: nothing
}

TEST_F(AdMaterialTest, TextureToggleAndButtonsSend) {
  ShowMap();
  Click(map(), M::kTT);
  Click(map(), M::kTexComBut);
  Click(map(), M::kOP2ComBut);
  // The toggle sends its new state, 1, while the two buttons send 0.
  EXPECT_EQ(main->commands, (std::vector<Command>{{0x10000446, 1}, {0x10000442, 0}, {0x10000444, 0}}));
  EXPECT_TRUE(Enabled(map(), M::kTexCom));
}

TEST_F(AdMaterialTest, PropertySlidersAndColour) {
  P& property = panel.property();
  panel.SetParameter(0x10000427, 100, 100, 0, 1);
  // These buttons send even when the value can't move, unlike the map's arrows, which are silent
  // at their bounds.
  Click(property, P::kSpecAdd);  // at the maximum: sends the maximum
  Click(property, P::kGlosMin);  // at the minimum 0: sends 0
  Click(property, P::kGlo);  // a click on the track moves the slider
  int glo = 0;
  property.GetChildScrollValue(property.Id(P::kGlo), &glo);
  EXPECT_GT(glo, 0);
  // The slider's position after the click depends on the skin, so the value read back from it is
  // what the command and the edit must match.
  EXPECT_EQ(main->commands, (std::vector<Command>{{0x10000436, 100}, {0x10000437, 0}, {0x10000437, glo}}));
  EXPECT_EQ(Text(property, P::kGloss), std::to_string(glo));
  main->commands.clear();
  // The answer must be queued before the click that opens the dialog. The second one is a cancel
  // with green, so neither a second command nor a green colour may appear.
  PlatformDialogAnswer answer{PLATFORM_DIALOG_COLOR, nullptr, IDOK, nullptr, 0x0000ff};
  PlatformPushDialogAnswerEx(&answer);
  Click(property, P::kCComBut);
  PlatformDialogAnswer cancel{PLATFORM_DIALOG_COLOR, nullptr, IDCANCEL, nullptr, 0x00ff00};
  PlatformPushDialogAnswerEx(&cancel);
  Click(property, P::kCCom);
  EXPECT_EQ(main->commands, (std::vector<Command>{{0x10000432, 0x0000ff}}));
  EXPECT_EQ(property.color(), 0x0000ffu);
}

TEST_F(AdMaterialTest, GetValuesCommitsWhatWasTyped) {
  panel.SetParameter(0x10000427, 10, 100, 0, 1);
  panel.SetParameter(0x10000429, 2, 8, 1, 1);
  // The texts are set without a commit, so GetValues has to do it: "0055" becomes 55, and 12 is
  // cut to the repeat's maximum of 8. Nothing is sent while reading.
  SetWindowText(panel.property().Edit(P::kSpecular), "0055");
  SetWindowText(map().Edit(M::kRepeatXSlot), "12");
  int v[9] = {};
  panel.GetValues(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]);
  EXPECT_EQ(v[0], 55);
  EXPECT_EQ(Text(panel.property(), P::kSpecular), "55");
  EXPECT_EQ(v[2], 8);
  EXPECT_TRUE(main->commands.empty());
}

// No coordinate picture is written for this fixture, so the map page has to open without its list
// items.
class AdMaterialWithoutPictures : public PanelFixture {};

TEST_F(AdMaterialWithoutPictures, MapStillMakesItsEditsRangesAndSetters) {
  CAdMaterial panel;
  ASSERT_NE(Open(panel, "Advance4.cnt"), nullptr);
  CAdMaterialMap& map = panel.map();
  EXPECT_EQ(map.coordinateCount(), 0);
  for (int slot = 0; slot < M::kSlots; ++slot) EXPECT_NE(map.Edit(slot), nullptr) << slot;
  // The offset starts with a minimum of 1, before any setter has given it another range.
  EXPECT_EQ(map.Range(M::kOffsetXSlot).min, 1);
  panel.SetParameter(0x1000042C, 6, 8, 1, 1);
  char text[8] = {};
  GetWindowText(map.Edit(M::kScaleXSlot), text, sizeof text);
  EXPECT_STREQ(text, "6");
  // Coordinate index 3 has no picture behind it here, so setting it and repainting must cope with
  // an empty list.
  panel.SetColorAndOpacity(0, 3, 1);
  panel.Repaint();
  // The panel is local to this test, so the steps of the other fixture's TearDown are repeated
  // here in the same order.
  panel.DestroySubPanels();
  panel.Close();
  FreeNumberEditRegistry();
}

}  // namespace
