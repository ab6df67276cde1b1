// What the style panels draw: the swatch in the page sync's colour, the chosen line width and
// the stroke preview; each panel is also written as a PNG for a look.
#include <gtest/gtest.h>

#include "effect_panel_fixture.h"
#include "platform/testing.h"

namespace {

class StylePanelPictures : public EffectPanelFixture {
 protected:
  static std::string Png(const std::string& name) { return std::string(LUMORA_APP_DIR) + "/../tests/" + name + ".png"; }
};

TEST_F(StylePanelPictures, SwatchesShowTheirColourAndLinePicturesTheChosenRow) {
  for (const StylePanelLayout& l : StylePanelLayouts()) {
    SCOPED_TRACE(l.className);
    int code = -1;
    // Takes the lowest code that leads to this panel; codes in the gaps give -1 and match no
    // layout, and the scan stops once code is set.
    for (int c = 0x10000; c <= 0x20007 && code < 0; ++c)
      if (StylePanelFromEffect(c) == l.index) code = c;
    CStylePanel* p = Show(code);
    ASSERT_NE(p, nullptr);
    // Indexed by swatch, so a layout may have at most three. The colours differ so that two
    // exchanged swatches would show.
    const COLORREF colours[] = {0x2030C0, 0x20A040, 0xB04010};
    // Bit 0x1000000 rides above the colour and must not change the swatch; the 3 is the line row
    // looked for below.
    for (size_t s = 0; s < l.swatches.size(); ++s) host->SetStyleColor(l.swatches[s].setter, 0x1000000 | colours[s], 3);
    for (size_t slot = 0; slot < l.edits.size(); ++slot) host->SetStyleValue(l.edits[slot].setter, 30 + 20 * static_cast<int>(slot), 100, 0, 1);
    Pump();
    for (size_t s = 0; s < l.swatches.size(); ++s) {
      HWND picture = p->GetChildImageHWND(p->GetChildByName(l.swatches[s].face));
      ASSERT_NE(picture, nullptr);
      // The pixels are read from the window, so the pending paint has to happen first.
      UpdateWindow(picture);
      EXPECT_EQ(PlatformGetWindowPixel(picture, 3, 3) & 0xFFFFFF, colours[s]) << l.swatches[s].face;
    }
    if (l.listPicture) {
      HWND picture = p->GetChildImageHWND(p->GetChildByName(l.listPicture));
      ASSERT_NE(picture, nullptr);
      UpdateWindow(picture);
      // Row 3's picture has dark line pixels somewhere in its middle row.
      bool dark = false;
      // A low byte under 0x60 counts as dark, and one such pixel at height 7 is enough.
      for (int x = 0; x < kLinePictureWidth && !dark; ++x) dark = (PlatformGetWindowPixel(picture, x, 7) & 0xFF) < 0x60;
      EXPECT_TRUE(dark);
    }
    UpdateWindow(p->GetHWND());
    PlatformWriteWindowPng(p->GetHWND(), TRUE, Png(std::string("effect_") + std::to_string(l.index)).c_str());
  }
  // The realistic panel is not among StylePanelLayouts, so it is drawn separately, with one
  // picture per tab.
  host->ShowStylePanel(0x20006);
  Pump();
  CEffectReal* real = host->RealPanel();
  ASSERT_NE(real, nullptr);
  host->SetStyleValue(0x10000447, 60, 100, 0, 1);
  Pump();
  UpdateWindow(real->GetHWND());
  EXPECT_EQ(Text(real->surface()->Edit(0)), "60");
  PlatformWriteWindowPng(real->GetHWND(), TRUE, Png("effect_1_surface").c_str());
  ClickChild(*real, "@1Bump");
  host->SetBumpImage(".\\map\\bump01.bmp");
  host->SetStyleToggle(0x1000044b, 1);
  Pump();
  UpdateWindow(real->GetHWND());
  PlatformWriteWindowPng(real->GetHWND(), TRUE, Png("effect_1_bump").c_str());
}

}  // namespace
