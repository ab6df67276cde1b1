// The page sync: which setter gets which id, value, range and conversion, page by page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files_engine.h"
#include "files_fixture.h"
#include "recording_setters.h"
#include "scene/model_updates.h"
#include "scene/page_state.h"
#include "scene/page_sync.h"
#include "scene/path_reference.h"
#include "scene/playback.h"
#include "scene/studio_state.h"
#include "scene/undo_history.h"
#include "shell/main_frame.h"

namespace {

using Lines = std::vector<std::string>;

// Copies the bit pattern, since the entries keep floats in integer fields: 1.0f becomes
// 0x3f800000, not 1.
int32_t Bits(float f) {
  int32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

ParameterEntry Ranged(float value, float min, float max) {
  ParameterEntry e{};
  e.value = Bits(value);
  e.minimum = Bits(min);
  e.maximum = Bits(max);
  return e;
}

// The setter calls arrive in pages as text lines. Take returns the lines gathered since the last
// Take, so a sync whose lines are not taken leaves them to the next check.
class PageSync : public FilesFixture {
 protected:
  RecordingPages pages;
};

// Positions and angles are cut toward zero (-12.7 gives -12, 359.9 gives 359), while scales are
// shown as rounded percent. 0.29f is slightly below 0.29, so cutting its exact product with 100
// would give 28 where 29 is expected. A zero scale passes through as 0, below the row's minimum of
// 1.
TEST_F(PageSync, ObjectRowsRoundScalesUp) {
  AnmDesc& a = m_oImageDesc.oAnmDesc;
  a.fPosition[0] = -12.7f;
  a.fScale[0] = 1.15f;
  a.fScale[1] = 0.29f;
  a.fScale[2] = 0.0f;
  a.fRotation[1] = 359.9f;
  g_dragDesc.oAnmDesc = a;
  g_dragDesc.oAnmDesc.fPosition[0] = 40.0f;
  SyncPageFromDesc(PAGE_OBJECT, 0);
  EXPECT_EQ(pages.Take(), (Lines{"object.Set(0x100004df, -12, 999, -999, 1)", "object.Set(0x100004e0, 0, 999, -999, 1)",
                                 "object.Set(0x100004e1, 0, 999, -999, 1)", "object.Set(0x100004e5, 115, 999, 1, 1)",
                                 "object.Set(0x100004e6, 29, 999, 1, 1)", "object.Set(0x100004e7, 0, 999, 1, 1)",
                                 "object.Set(0x100004e2, 0, 360, 0, 1)", "object.Set(0x100004e3, 359, 360, 0, 1)",
                                 "object.Set(0x100004e4, 0, 360, 0, 1)"}));
  SyncPageFromDesc(PAGE_OBJECT, 0x10);  // during a drag: the drag copy
  EXPECT_EQ(pages.Take().front(), "object.Set(0x100004df, 40, 999, -999, 1)");
}

// The scale rows come from the kept scales, not from the request: 1.25 gives 125 and 0.5 gives 50,
// the row's minimum. In the layout call, depth 0.7 arrives as 7 and bevel width 0.15 as 3.
TEST_F(PageSync, TextLayoutAndScales) {
  TextMeshRequest& t = m_oImageDesc.oTextMesh;
  t.profileStyle = 3;
  t.bevelWidth = 0.15f;
  t.smoothness = 4;
  t.depth = 0.7f;
  g_keptTextScale[0] = 1.25f;
  g_keptTextScale[2] = 0.5f;
  SyncPageFromDesc(PAGE_TEXT, 0);
  EXPECT_EQ(pages.Take(), (Lines{"text.Layout(3, 3, 4, 7)", "text.Set(0x10000469, 125, 300, 50, 5)",
                                 "text.Set(0x1000046a, 50, 300, 50, 5)"}));
}

TEST_F(PageSync, MaterialRowsAndPictures) {
  MaterialRecord& m = g_currentMaterial;
  m.fSpecular = 40.9f;
  m.fGloss = 12;
  // Two numbers share each of these fields, the first in the low 16 bits: 2 | (3 << 16) is
  // 0x00030002 and feeds one row with 2 and the next with 3.
  m.iMapRepeat = 2 | (3 << 16);
  m.iMapScale = 4 | (5 << 16);
  m.iMapOffset = 60 | (70 << 16);
  m.fOpacity = 80;
  // Colours go out with red in the lowest byte: 1.0 gives ff, 0.5 gives 7f since 127.5 is cut, and
  // 0.0 gives 00, together 0x007fff.
  m.fColor[0] = 1.0f;
  m.fColor[1] = 0.5f;
  m.fColor[2] = 0.0f;
  m.iMapCoord = 2;
  m.iOpacityMode = 1;
  std::strcpy(m.szTexturePath, ".\\map\\wood.bmp");
  std::strcpy(m.szOpacityMapPath, ".\\map\\mask.bmp");
  SyncPageFromDesc(PAGE_MATERIAL, 0);
  EXPECT_EQ(pages.Take(),
            (Lines{"material.Set(0x10000427, 40, 100, 0, 1)", "material.Set(0x10000428, 12, 100, 1, 1)",
                   "material.Set(0x10000429, 2, 8, 1, 1)", "material.Set(0x1000042a, 3, 8, 1, 1)",
                   "material.Set(0x1000042c, 4, 8, 1, 1)", "material.Set(0x1000042d, 5, 8, 1, 1)",
                   "material.Set(0x1000042e, 60, 100, 0, 1)", "material.Set(0x1000042f, 70, 100, 0, 1)",
                   "material.Set(0x1000042b, 80, 100, 0, 1)", "material.ColorAndOpacity(0x007fff, 2, 1)",
                   "material.Picture(.\\map\\wood.bmp, 1)", "material.TextureOn(1)",
                   "material.Picture(null, 2)"}));  // opacity by value: no map shown
  m.iOpacityMode = 2;
  m.szTexturePath[0] = '\0';
  SyncPageFromDesc(PAGE_MATERIAL, 0);
  Lines lines = pages.Take();
  EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
            (Lines{"material.Picture(null, 1)", "material.TextureOn(0)", "material.Picture(.\\map\\mask.bmp, 2)"}));
  EXPECT_EQ(g_textureSwitch, 0);
}

TEST_F(PageSync, EffectRowsByCode) {
  const int entry = frame->selectedEntry[PAGE_EFFECT] = 2;
  StyleRecord& style = g_styleTable[entry];
  style = StyleRecord{};
  style.effectCode = 0x20006;
  // Float entries are shown as their percent position within the range: 3 in 1 to 5 is (3 - 1) /
  // (5 - 1), so 50, and -1 in -2 to 2 is 1 / 4, so 25. The empty range further down gives 0
  // instead of dividing by zero.
  style.entries[0] = Ranged(0.5f, 0, 1);
  style.entries[1] = Ranged(3, 1, 5);
  style.entries[3] = Ranged(1, 1, 1);  // an empty range
  style.entries[4] = Ranged(25, 0, 100);
  style.entries[5] = Ranged(-1, -2, 2);
  style.entries[7].value = 1;
  g_bumpEnabled = 1;
  // With this path empty, the page is given the chosen path instead.
  g_bumpMapPath[0] = '\0';
  std::strcpy(g_bumpChosenPath, ".\\map\\bump01.bmp");
  SyncPageFromDesc(PAGE_EFFECT, 0);
  EXPECT_EQ(pages.Take(), (Lines{"effect.Value(0x10000448, 50, 100, 0, 1)", "effect.Value(0x10000447, 50, 100, 0, 1)",
                                 "effect.Value(0x10000449, 0, 100, 1, 1)", "effect.Toggle(0x1000044a, 1)",
                                 "effect.Value(0x10000456, 25, 100, 0, 1)", "effect.Value(0x10000457, 25, 100, 0, 1)",
                                 "effect.Toggle(0x1000044b, 1)", "effect.Bump(.\\map\\bump01.bmp)"}));
  style = StyleRecord{};
  style.effectCode = 0x1000b;
  style.entries[0].value = 3;  // line width item 2
  // Stored with red and blue the other way round from the page's colour: 0x112233 is shown as
  // 0x332211.
  style.entries[1].value = 0x00112233;
  style.entries[2].value = 7;
  style.entries[2].minimum = 1;
  style.entries[2].maximum = 9;
  SyncPageFromDesc(PAGE_EFFECT, 0);
  EXPECT_EQ(pages.Take(), (Lines{"effect.Value(0x10000452, 7, 9, 1, 1)", "effect.Color(0x10000479, 0x332211, 2)"}));
  style.effectCode = 0x1000e;  // no panel: nothing
  SyncPageFromDesc(PAGE_EFFECT, 0);
  EXPECT_TRUE(pages.Take().empty());
}

// A maximum equal to or below the minimum yields 0, so a zero or negative span is never used as a
// divisor here.
TEST_F(PageSync, StyleEntryPercentEdges) {
  EXPECT_EQ(StyleEntryPercent(Ranged(0.29f, 0, 1), 100), 29);
  EXPECT_EQ(StyleEntryPercent(Ranged(5, 5, 5), 100), 0);
  EXPECT_EQ(StyleEntryPercent(Ranged(5, 6, 5), 100), 0);
  EXPECT_EQ(StyleEntryColor(ParameterEntry{{}, 0x00abcdef, 0, 0, 0}), 0x00efcdab);
}

// The shown figure is a third of the kept count, cut down: 3 gives 1, 2 and 1 give 0, 30 gives 10.
// The full count goes out as the last value and to the player.
TEST_F(PageSync, AnimationFramesFromTheKeptCount) {
  AnmDesc& a = m_oImageDesc.oAnmDesc;
  a.fStartFactor = 0.5f;
  a.iFrameRate = 12;
  a.iAnimType = 1;
  for (auto [frames, shown] : std::vector<std::pair<int, int>>{{3, 1}, {2, 0}, {1, 0}, {30, 10}}) {
    g_animItemFrames = frames;
    g_startFrameFlag = frames == 30;
    SyncPageFromDesc(PAGE_ANIMATION, 0);
    // Without the start-frame flag the page shows 100 although the factor is 0.5; with the flag it
    // shows 50.
    const int start = frames == 30 ? 50 : 100;
    EXPECT_EQ(pages.Take(), (Lines{"animation.StartFrame(" + std::to_string(frames == 30) + ")",
                                   "animation.Values(" + std::to_string(start) + ", " + std::to_string(shown) +
                                       ", 12, 1, " + std::to_string(frames) + ")"}))
        << frames;
    EXPECT_EQ(g_playerFrameCount, frames);
  }
}

TEST_F(PageSync, BackgroundTilesAndSizes) {
  SceneDesc& s = m_oImageDesc.oSceneDesc;
  s.fBgColor[0] = 0.0f;
  s.fBgColor[1] = 0.0f;
  s.fBgColor[2] = 1.0f;
  s.iBgPlacement = BG_CENTER;
  s.iBgTiles = 3 | (4 << 16);
  s.iBgPictureSize = 1;
  s.iBgKeepAspect = 0;
  s.szBgImagePath[0] = '\0';
  SyncPageFromDesc(PAGE_BACKGROUND, 0);
  EXPECT_EQ(pages.Take(), (Lines{"background.Background(0x100004fd, 0xff0000, 1, 3, 4)", "background.Color(0xff0000)",
                                 "background.Set(0x100004e8, 3, 20, 1, 1)", "background.Set(0x100004e9, 4, 20, 1, 1)",
                                 "background.SizeToggle(8, 0)", "background.SizeToggle(7, 1)"}));
  std::strcpy(s.szBgImagePath, ".\\background\\sky.bmp");
  // With both flags set, stretch decides the id: 0x100004fe instead of 0x100004fd.
  s.iBgPlacement = BG_STRETCH | BG_CENTER;
  SyncPageFromDesc(PAGE_BACKGROUND, 0);
  EXPECT_EQ(pages.Take().front(), "background.Background(0x100004fe, 0xff0000, 0, 3, 4)");
}

// With no light selected, the angle rows fall back to light 0. Shadow blur is shown out of 15, so
// 0.4 gives 6, and opacity out of 100, so 0.29 gives 29.
TEST_F(PageSync, LightsAndTheirSelection) {
  LightRecord& l = g_currentLight;
  l.iLightFlags = 0x5;  // lights 0 and 2 on, none selected
  l.fLightAngle1[0] = 30.5f;
  l.fLightAngle2[0] = 45;
  l.fLightAngle1[2] = 90;
  l.fLightColor[2][0] = 1.0f;
  l.fLightColor[2][1] = l.fLightColor[2][2] = 0.0f;
  SceneDesc& s = m_oImageDesc.oSceneDesc;
  s.fShadowBlur = 0.4f;
  s.fShadowOpacity = 0.29f;
  s.iShadowLights = 0x4;
  s.iShadowMode = 2;
  SyncLightPage();
  Lines lines = pages.Take();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4),
            (Lines{"light.Set(0x10000500, 30, 360, 0, 1)", "light.Set(0x10000501, 45, 360, 0, 1)",
                   "light.Set(0x10000502, 6, 15, 0, 1)", "light.Set(0x10000503, 29, 100, 0, 1)"}));
  EXPECT_EQ(lines[7], "light.Light(1, 1, 1, 2, 0x0000ff)");
  EXPECT_EQ(g_lightShadowMode, 2);
  // Selection bits sit 16 above the on bits: bit 2 switches light 2 on and bit 18 selects it. Its
  // angle of 90 then replaces light 0's 30 in the first row.
  l.iLightFlags |= 0x40000;  // light 2 selected
  SyncLightPage();
  EXPECT_EQ(pages.Take().front(), "light.Set(0x10000500, 90, 360, 0, 1)");
}

TEST_F(PageSync, ImageProcessingDetails) {
  ImageDesc& d = m_oImageDesc;
  // The two -50 rows come from unlike values: -45.0 is rescaled, while -50.5 is only cut, as 12.9
  // is cut to 12.
  d.oImageProcDesc.oColumn1 = ColorColumn{-45.0f, 3, 12.9f, -50.5f};
  // Shown on a scale of 0 to 20: 0.35 * 20 gives 7.
  d.fGlowStrength = 0.35f;
  d.oSceneDesc.iGlowSize = 6;
  d.oSceneDesc.iGlowOn = 1;
  d.oSceneDesc.fShadowOffsetX = 0.2f;
  d.oSceneDesc.iShadowMode = 3;
  SyncPageFromDesc(PAGE_IMAGE_PROCESSING, 1);
  EXPECT_EQ(pages.Take(), (Lines{"imageproc.Set(0x1000051f, -50, 100, -100, 1)", "imageproc.Set(0x10000521, 3, 10, -10, 1)",
                                 "imageproc.Set(0x10000523, 12, 50, -50, 1)",
                                 "imageproc.Set(0x10000525, -50, 100, -100, 1)"}));
  SyncPageFromDesc(PAGE_IMAGE_PROCESSING, 3);
  Lines glow = pages.Take();
  EXPECT_EQ(glow[0], "imageproc.Set(0x10000527, 7, 20, 0, 1)");
  EXPECT_EQ(glow[3], "imageproc.On(0x10000527, 0, 1)");
  SyncPageFromDesc(PAGE_IMAGE_PROCESSING, 4);
  Lines shadow = pages.Take();
  // 0.2 is what an offset of -15 stores; the panel shows -15 again.
  EXPECT_EQ(shadow[2], "imageproc.Set(0x1000052b, -15, 25, -25, 1)");
  EXPECT_EQ(shadow[4], "imageproc.On(0x10000529, 0, 1)");
  SyncPageFromDesc(PAGE_IMAGE_PROCESSING, 5);
  EXPECT_TRUE(pages.Take().empty());
}

TEST_F(PageSync, ExportDetailsSetTheOutputKind) {
  OutputDesc& o = m_oImageDesc.oOutputDesc;
  m_oImageDesc.oAnmDesc.iFrameCount = 8;
  std::strcpy(o.szTransImagePath, "t.bmp");
  o.iGifOptions = GIF_OPTIMIZE | GIF_LOOP;
  // A count close to a listed one is not rounded to it: 196 gives item 1, while 192 lands on item
  // 8, as 0 does.
  for (auto [colors, item] : std::vector<std::pair<int, int>>{{256, 0}, {196, 1}, {192, 8}, {4, 7}, {0, 8}}) {
    o.iGifColors = colors;
    SyncExportPage(1);
    EXPECT_EQ(pages.Take().back(), "export.Gif(" + std::to_string(item) + ", 0, 0, t.bmp, 1, 1)") << colors;
    EXPECT_EQ(o.iOutputKind, OUTPUT_GIF);
  }
  // The frame rows span 1 to iFrameCount, here 8, and start out covering the whole animation.
  SyncExportPage(6);
  EXPECT_EQ(pages.Take(), (Lines{"export.Set(0x1000046f, 1, 8, 1, 1)", "export.Set(0x10000470, 8, 8, 1, 1)"}));
  EXPECT_EQ(o.iOutputKind, OUTPUT_PNG);
  EXPECT_EQ(o.iExportPageFlag, 1);
  // Runs after the PNG detail, which left the page flag at 1, so the check below shows that the
  // flag is cleared again.
  SyncExportPage(3);
  EXPECT_EQ(o.iOutputKind, OUTPUT_JPG);
  EXPECT_EQ(o.iExportPageFlag, 0);
}

TEST_F(PageSync, ApplyDescToPagesBringsTheStudioInLine) {
  ImageDesc& d = m_oImageDesc;
  d.oTextMesh.styleFlags = TEXT_STYLE_BOLD;
  d.oTextMesh.scaleX = 2.0f;
  d.oSceneDesc.iShadowMode = 3;
  std::strcpy(d.oSceneDesc.szBumpPath, ".\\map\\stone.bmp");
  d.oSceneDesc.oStyle.effectCode = EFFECT_BUMP;
  std::fill(std::begin(g_pageShowsDesc), std::end(g_pageShowsDesc), 0);
  frame->currentPage = PAGE_IMAGE_PROCESSING;
  ApplyDescToPages(0);
  EXPECT_EQ(g_keptTextStyle, TEXT_STYLE_BOLD);
  EXPECT_EQ(g_keptTextScale[0], 2.0f);
  EXPECT_EQ(g_lightShadowMode, 3);
  EXPECT_EQ(g_bumpEnabled, 1);
  EXPECT_STREQ(g_bumpMapPath, ".\\map\\stone.bmp");
  // The style entry holds a 32-bit reference that must lead to the global buffer and not to the
  // path inside the description, hence a comparison of pointers and not of strings.
  EXPECT_EQ(Ptr32Get(static_cast<uint32_t>(d.oSceneDesc.oStyle.entries[6].value)), g_bumpMapPath);
  for (int page = 0; page < kPageStateCount; ++page) EXPECT_EQ(g_pageShowsDesc[page], 1) << page;
  int imageProcRows = 0;
  for (const std::string& line : pages.Take()) imageProcRows += line.rfind("imageproc.", 0) == 0;
  // Eighteen rows mean that several details are synced together; detail 1 alone accounts for four.
  EXPECT_EQ(imageProcRows, 4 + 4 + 4 + 6);
}

}  // namespace
