// The background Advance panel on its skin: palette picks, modes, placement, repeats and setters.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "panels/ad_background.h"
#include "panels/number_edit.h"
#include "platform/files.h"
#include "support/debug_capture.h"
#include "support/panel_fixture.h"

namespace {

// Command ids as the main window receives them; kPictureSize and kKeepAspect also exist as rows in
// CAdBackground, where they carry its prefix.
constexpr WPARAM kPlacement = 0x100004f7, kColour = 0x100004f8, kPictureSize = 0x100004f9, kKeepAspect = 0x100004fa,
                 kTilesX = 0x100004fb, kTilesY = 0x100004fc, kMode = 0x100004ff;
const std::string kPaletteFile = kCntData + "/advance7_color.bmp";

// A 24-bit bottom-up BMP read byte by byte, independent of the platform's loader.
struct BmpPixels {
  int width = 0, height = 0;
  std::vector<uint8_t> bytes;
  uint32_t offset = 0;
  explicit BmpPixels(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    // 54 bytes are the file header and the basic info header together. A shorter or absent file
    // leaves width and height at 0, which the tests' size checks then catch.
    if (bytes.size() < 54) return;
    // Reads little-endian values. The top byte is made unsigned before the shift by 24, since a
    // byte of 128 or more would not fit a signed int.
    auto u32 = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24; };
    offset = u32(10);
    width = static_cast<int>(u32(18));
    height = static_cast<int>(u32(22));
  }
  // Does no range check: x and y must lie inside the picture.
  COLORREF At(int x, int y) const {
    // Each row is padded to a multiple of four bytes, so a width of 5 takes 15 bytes of pixels and
    // a stride of 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    // The bottom row is stored first, so y = 0 is the last row in the file.
    const size_t at = offset + static_cast<size_t>(height - 1 - y) * stride + static_cast<size_t>(x) * 3;
    return RGB(bytes[at + 2], bytes[at + 1], bytes[at]);
  }
};

class AdBackgroundTest : public PanelFixture {
 protected:
  // The panel reads its palette from the program folder, the current directory.
  void OpenPanel(bool withPalette) {
    CreateDirectory("CntData", nullptr);
    // The copy has to be in place before the panel opens, because the start colour is taken from
    // it.
    if (withPalette) ASSERT_TRUE(CopyFile(kPaletteFile.c_str(), "CntData/advance7_color.bmp", FALSE));
    ASSERT_NE(Open(panel, "Advance7.cnt"), nullptr);
  }
  void TearDown() override {
    panel.Close();
    FreeNumberEditRegistry();
  }
  std::string Text(int slot) {
    char text[16] = {};
    GetWindowText(panel.Edit(slot), text, sizeof text);
    return text;
  }
  bool Usable(int row) { return IsWindowEnabled(panel.GetChildResponseHWND(panel.Id(row))); }
  bool Pressed(int row) {
    int on = 0;
    panel.GetChildButtonState(panel.Id(row), &on);
    return on != 0;
  }
  void Click(int row) { ClickOn(panel, panel.Id(row)); }
  // A press at (x, y) of the palette's hit window.
  void PressPalette(int x, int y) {
    RECT r{};
    panel.GetChildRect(panel.Id(CAdBackground::kPalette), &r);
    POINT p{r.left + x, r.top + y};
    // The child's rectangle is relative to the panel, while injected mouse moves use screen
    // coordinates.
    ClientToScreen(panel.GetHWND(), &p);
    // Moves the test clock on before each press, which keeps presses in a row apart in time.
    PlatformAdvanceTestClock(2000);
    PlatformInjectMouseMove(p.x, p.y);
    PlatformInjectMouseButton(1, TRUE);
    PlatformInjectMouseButton(1, FALSE);
    Pump();
  }
  // LB_SETCURSEL notifies nobody, so it is the Enter message after it that makes the panel take
  // the item.
  void Choose(int item) {
    Click(CAdBackground::kPlaceArrow);
    SendMessage(panel.placementList().list(), LB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessage(panel.GetHWND(), WM_VKEYTOITEM, VK_RETURN, reinterpret_cast<LPARAM>(panel.placementList().list()));
    Pump();
  }
  // Both extremes are tracked so that a mixed state fails the test, where a single flag would pass
  // it off as "not usable".
  bool RepeatsUsable() {
    bool all = true, none = true;
    for (int row : {CAdBackground::kXUp, CAdBackground::kXDown, CAdBackground::kYUp, CAdBackground::kYDown}) {
      all &= Usable(row);
      none &= !Usable(row);
    }
    for (int slot : {0, 1}) {
      all &= IsWindowEnabled(panel.Edit(slot)) != 0;
      none &= !IsWindowEnabled(panel.Edit(slot));
    }
    EXPECT_TRUE(all || none) << "repeat controls half on";
    return all;
  }
  // Picture mode, tiled, with the page sync's 1..20 ranges.
  void TiledPicture(int x, int y) {
    panel.SetBackground(CAdBackground::kPictureModeSetter, 0, 2, x, y);
    panel.SetParameter(CAdBackground::kSetRepeatX, x, 20, 1, 1);
    panel.SetParameter(CAdBackground::kSetRepeatY, y, 20, 1, 1);
    main->commands.clear();
  }

  CAdBackground panel;
};

TEST_F(AdBackgroundTest, SkinHoldsEveryChildAndThePaletteCoversItsPicture) {
  OpenPanel(true);
  for (int row = 0; row < CAdBackground::kRows; ++row) EXPECT_GE(panel.Id(row), 0) << panel.RowName(row);
  BmpPixels palette(kPaletteFile);
  RECT r{};
  panel.GetChildRect(panel.Id(CAdBackground::kPalette), &r);
  // The picture must be at least as large as the hit window, or a press near the edge would have
  // no pixel to read.
  EXPECT_GE(palette.width, r.right - r.left);
  EXPECT_GE(palette.height, r.bottom - r.top);
  // The start colour is the top left pixel, and the next check makes sure that this is not the
  // background, which cannot be picked.
  EXPECT_EQ(panel.colour(), palette.At(0, 0));
  EXPECT_NE(palette.At(0, 0), CAdBackground::kPaletteBackground);
  // These are the bounds of a freshly opened panel; TiledPicture narrows them to 1 to 20.
  EXPECT_EQ(panel.Range(0).max, 100);
  EXPECT_EQ(panel.Range(0).min, 0);
}

TEST_F(AdBackgroundTest, PalettePickTakesThePixelAndIgnoresTheBlueBackground) {
  OpenPanel(true);
  BmpPixels palette(kPaletteFile);
  ASSERT_GT(palette.width, 20);
  // Find one gap pixel and two swatch pixels by reading the file itself.
  POINT gap{-1, -1};
  // Searches row 3 from the left for the first pixel in the background colour.
  for (int x = 0; x < palette.width && gap.x < 0; ++x)
    if (palette.At(x, 3) == CAdBackground::kPaletteBackground) gap = {x, 3};
  ASSERT_GE(gap.x, 0);
  PressPalette(gap.x, gap.y);
  // A press on a gap sends nothing and does not change the mode either, so the picture button
  // stays usable.
  EXPECT_TRUE(main->commands.empty());
  EXPECT_TRUE(Usable(CAdBackground::kPictureMode));
  // One point near each of two opposite corners, so that a swapped axis or an upside-down read
  // would give the wrong colour.
  for (POINT p : {POINT{2, 2}, POINT{palette.width - 12, palette.height - 5}}) {
    const COLORREF expected = palette.At(p.x, p.y);
    ASSERT_NE(expected, CAdBackground::kPaletteBackground);
    main->commands.clear();
    PressPalette(p.x, p.y);
    // The mode goes out before the colour, and a second pick sends the mode again although it is
    // already set.
    EXPECT_EQ(main->commands, (std::vector<Command>{{kMode, 1}, {kColour, static_cast<LPARAM>(expected)}}));
    EXPECT_EQ(panel.colour(), expected);
    EXPECT_TRUE(Pressed(CAdBackground::kColourMode));
    // Picking a colour leaves picture mode, which greys the picture button, the placement arrow
    // and the repeats.
    EXPECT_FALSE(Usable(CAdBackground::kPictureMode));
    EXPECT_FALSE(Usable(CAdBackground::kPlaceArrow));
    EXPECT_FALSE(RepeatsUsable());
  }
}

TEST_F(AdBackgroundTest, WithoutThePaletteFileNothingIsPickedAndTheStartColourIsBlack) {
  DebugCapture debug;
  OpenPanel(false);
  EXPECT_FALSE(panel.hasPalette());
  EXPECT_EQ(panel.colour(), 0u);
  EXPECT_FALSE(debug.LinesStarting("CAdBackground: palette").empty());
  // The same point picks a swatch when the palette is loaded, so the missing file is what makes
  // this press do nothing.
  PressPalette(2, 2);
  EXPECT_TRUE(main->commands.empty());
  // The colour mode still sends the (black) colour.
  Click(CAdBackground::kColourMode);
  EXPECT_EQ(main->commands, (std::vector<Command>{{kMode, 1}, {kColour, 0}}));
}

TEST_F(AdBackgroundTest, TiledPlacementAloneMakesTheRepeatsUsable) {
  OpenPanel(true);
  panel.SetBackground(CAdBackground::kPictureModeSetter, 0, 0, 1, 1);
  EXPECT_FALSE(RepeatsUsable());
  // Item 2 is the tiled placement. It comes up twice so that the repeats are seen switching on
  // again after having been off, and switching off for both other items.
  struct Case { int item; bool repeats; } cases[] = {{2, true}, {0, false}, {2, true}, {1, false}};
  for (const Case& c : cases) {
    main->commands.clear();
    Choose(c.item);
    EXPECT_EQ(main->commands, (std::vector<Command>{{kPlacement, c.item}})) << c.item;
    EXPECT_EQ(RepeatsUsable(), c.repeats) << c.item;
    EXPECT_FALSE(IsWindowVisible(panel.placementList().list()));
  }
}

TEST_F(AdBackgroundTest, RepeatArrowsAndTypedValues) {
  OpenPanel(true);
  TiledPicture(20, 3);
  Click(CAdBackground::kXUp);
  // The value is already at the maximum of 20, and the arrow still sends it.
  EXPECT_EQ(main->commands, (std::vector<Command>{{kTilesX, 20}}));
  // 25 is clamped; the other edit's changed text follows.
  main->commands.clear();
  // Setting the text commits nothing yet. Enter in the X box then sends X first, clamped from 25
  // to 20, and the waiting 5 of the Y box after it.
  SetWindowText(panel.Edit(CAdBackground::kRepeatY), "5");
  SetWindowText(panel.Edit(CAdBackground::kRepeatX), "25");
  SendMessage(panel.Edit(CAdBackground::kRepeatX), WM_CHAR, 13, 0);
  Pump();
  EXPECT_EQ(Text(CAdBackground::kRepeatX), "20");
  EXPECT_EQ(main->commands, (std::vector<Command>{{kTilesX, 20}, {kTilesY, 5}}));
  // Unchanged 0 typed: nothing committed.
  main->commands.clear();
  SetWindowText(panel.Edit(CAdBackground::kRepeatX), "0");
  SendMessage(panel.Edit(CAdBackground::kRepeatX), WM_CHAR, 13, 0);
  Pump();
  // 0 is below the minimum of 1, so 1 is sent. The Y box has not changed since its last commit and
  // adds no command.
  EXPECT_EQ(main->commands, (std::vector<Command>{{kTilesX, 1}}));
}

TEST_F(AdBackgroundTest, HeldArrowWaitsThreeTicks) {
  OpenPanel(true);
  // This panel waits one tick longer than the default. Starting from 3, two or three ticks make no
  // step, the fourth gives 4 and the sixth gives 6. The release reports the value in every case,
  // and the click after it is swallowed.
  struct Case { int ticks; int shown; } cases[] = {{2, 3}, {3, 3}, {4, 4}, {6, 6}};
  for (const Case& c : cases) {
    // Puts the value back to 3 and empties the commands before each hold.
    TiledPicture(3, 3);
    Hold(panel, panel.Id(CAdBackground::kYUp), c.ticks);
    EXPECT_EQ(Text(CAdBackground::kRepeatY), std::to_string(c.shown)) << c.ticks;
    EXPECT_EQ(main->commands, (std::vector<Command>{{kTilesY, c.shown}})) << c.ticks;
  }
}

TEST_F(AdBackgroundTest, SizeToggles) {
  OpenPanel(true);
  panel.SetSizeToggle(7, 1);
  panel.SetSizeToggle(9, 1);
  panel.SetSizeToggle(8, 0);
  // SetSizeToggle does send commands, unlike SetBackground, and a 0 is sent just as a 1 is.
  EXPECT_EQ(main->commands, (std::vector<Command>{{kPictureSize, 1}, {kKeepAspect, 0}}));
  EXPECT_TRUE(Pressed(CAdBackground::kPictureSize));
  main->commands.clear();
  // Each click flips the state the setters left: keep aspect goes from 0 to 1, picture size from 1
  // to 0.
  Click(CAdBackground::kKeepAspect);
  Click(CAdBackground::kPictureSize);
  EXPECT_EQ(main->commands, (std::vector<Command>{{kKeepAspect, 1}, {kPictureSize, 0}}));
}

TEST_F(AdBackgroundTest, PictureModeSetterBringsBackAClickablePictureButton) {
  OpenPanel(true);
  // The palette press puts the panel in colour mode first, so that the setter has a greyed picture
  // button to bring back.
  PressPalette(2, 2);
  ASSERT_FALSE(Usable(CAdBackground::kPictureMode));
  panel.SetBackground(CAdBackground::kPictureModeSetter, 0x123456, 1, 4, 5);
  EXPECT_TRUE(Usable(CAdBackground::kPictureMode));
  EXPECT_TRUE(Pressed(CAdBackground::kPictureMode));
  EXPECT_TRUE(Usable(CAdBackground::kPlaceArrow));
  // Placement 1 is not tiled, so the repeats stay off although their values 4 and 5 are shown.
  EXPECT_FALSE(RepeatsUsable());
  EXPECT_EQ(Text(CAdBackground::kRepeatX), "4");
  EXPECT_EQ(Text(CAdBackground::kRepeatY), "5");
  EXPECT_EQ(panel.colour(), 0x123456u);
  // Colour mode greys the picture controls and shows the values.
  panel.SetBackground(CAdBackground::kColourModeSetter, 0x00ff00, 2, 7, 8);
  EXPECT_TRUE(Pressed(CAdBackground::kColourMode));
  EXPECT_FALSE(Usable(CAdBackground::kPictureMode));
  EXPECT_FALSE(Usable(CAdBackground::kPlaceArrow));
  // Here the placement is the tiled one, but colour mode outweighs it and the repeats stay off.
  EXPECT_FALSE(RepeatsUsable());
  EXPECT_EQ(Text(CAdBackground::kRepeatX), "7");
  EXPECT_EQ(panel.colour(), 0x00ff00u);
  EXPECT_EQ(main->commands.size(), 2u);  // only the palette press
  // Picture mode again, tiled: the user can click it and the repeats are usable.
  panel.SetBackground(CAdBackground::kPictureModeSetter, 0, 2, 1, 1);
  main->commands.clear();
  Click(CAdBackground::kPictureMode);
  // Going to picture mode sends the mode alone; no colour follows it as it does in colour mode.
  EXPECT_EQ(main->commands, (std::vector<Command>{{kMode, 0}}));
  EXPECT_TRUE(RepeatsUsable());
}

}  // namespace
