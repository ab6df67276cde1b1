// The light and image-processing commands: what each stores in the scene and the light
// record, and how many renders it asks of the engine.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scene/page_setters.h"
#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "scene/scene_transfer.h"
#include "scene/studio_state.h"
#include "shell/command_families.h"
#include "shell/light_commands.h"
#include "support/engine_double.h"
#include "support/frame_fixture.h"

namespace {

// Returns a reference into the global description, so table entries can both set up and check the
// live scene through it.
SceneDesc& Scene() { return m_oImageDesc.oSceneDesc; }

class LightImageCommands : public FrameFixture {
 protected:
  // The commands work on globals that outlive a test, so each test starts by putting them back.
  // The description is reset before the light record is filled from it, which keeps the two in
  // step. Slot 8 of advanceOpen is closed so that no thumbnail render adds to the counts, and the
  // render log is emptied last, after all setup.
  LightImageCommands() {
    ResetImageDesc(1);
    GetSceneLight(&g_currentLight, &m_oImageDesc);
    g_fullRender = 1;
    g_lightShadowMode = 0;
    g_imageProcShadowMode = 0;
    g_selectedLight = 0;
    frame->advanceOpen[8] = 0;
    engine_double::Renders().clear();
  }
  // A test may have pointed this at a page on its own stack, so the pointer must not outlive the
  // test.
  ~LightImageCommands() override { g_pageSetters.light = nullptr; }
  // Runs one command and returns how many renders it caused. The log is emptied first, so earlier
  // renders don't count, and it stays filled afterwards for a test to inspect until the next Send.
  int Send(int id, LPARAM value) {
    engine_double::Renders().clear();
    LightImageCommand(frame.get(), id, value);
    return static_cast<int>(engine_double::Renders().size());
  }
};

// One command and its expected outcome: before prepares the globals, check looks at them
// afterwards, and renders is the exact number of engine calls. Either function may be null.
struct StoreCase {
  const char* what;
  int id;
  LPARAM value;
  std::function<void()> before;
  std::function<void()> check;
  int renders;
};

void Near(float actual, float expected) { EXPECT_FLOAT_EQ(actual, expected); }

// The values show how each command scales its number. Shadow blur 15 is stored as 1.0, opacity 50
// as 0.5, brightness 50 as 45 (times 0.9) and glow blur 10 as 0.5, while hue, saturation and
// contrast are stored unchanged. Offsets run from -25 to 25 and map to 0 to 1. Colours have red in
// the low byte, so 0x00FF8000 is red 0, green 128, blue 255. The functions capture nothing and
// reach the state through globals, which lets one static table serve the whole suite.
const StoreCase kCases[] = {
    {"blur 0 gives a hard shadow", 0x10000516, 0, [] { g_lightShadowMode = 2; },
     [] { Near(Scene().fShadowBlur, 0.0f); EXPECT_EQ(g_lightShadowMode, 1); EXPECT_EQ(Scene().iShadowMode, 1); }, 1},
    {"blur 15 gives a soft shadow of 1.0", 0x10000516, 15, [] { g_lightShadowMode = 1; },
     [] { Near(Scene().fShadowBlur, 1.0f); EXPECT_EQ(g_lightShadowMode, 2); }, 1},
    {"opacity 50", 0x10000517, 50, nullptr, [] { Near(Scene().fShadowOpacity, 0.5f); }, 1},
    {"brightness 50 of column 1", 0x1000052f, 50, nullptr,
     [] { Near(m_oImageDesc.oImageProcDesc.oColumn1.fBrightness, 45.0f); }, 1},
    {"brightness -100 of column 2", 0x10000530, -100, nullptr,
     [] { Near(m_oImageDesc.oImageProcDesc.oColumn2.fBrightness, -90.0f); }, 1},
    {"contrast of column 1", 0x10000531, -3, nullptr, [] { EXPECT_EQ(m_oImageDesc.oImageProcDesc.oColumn1.iContrast, -3); }, 1},
    {"hue of column 2", 0x1000053a, 7, nullptr, [] { Near(m_oImageDesc.oImageProcDesc.oColumn2.fHue, 7.0f); }, 1},
    {"saturation of column 1", 0x1000053b, -50, nullptr,
     [] { Near(m_oImageDesc.oImageProcDesc.oColumn1.fSaturation, -50.0f); }, 1},
    {"glow blur 10", 0x10000534, 10, nullptr, [] { Near(m_oImageDesc.fGlowStrength, 0.5f); }, 1},
    {"glow size", 0x10000535, 5, nullptr, [] { EXPECT_EQ(Scene().iGlowSize, 5); }, 1},
    {"glow on 2 is off", 0x10000544, 2, [] { Scene().iGlowOn = 1; }, [] { EXPECT_EQ(Scene().iGlowOn, 0); }, 1},
    {"glow on 1", 0x10000544, 1, nullptr, [] { EXPECT_EQ(Scene().iGlowOn, 1); }, 1},
    {"glow colour", 0x10000543, 0x00FF8000, nullptr,
     [] { Near(Scene().fGlowColor[0], 0.0f); Near(Scene().fGlowColor[1], 128 / 255.0f); Near(Scene().fGlowColor[2], 1.0f); }, 1},
    {"offset x -25", 0x10000541, -25, nullptr, [] { Near(Scene().fShadowOffsetX, 0.0f); }, 1},
    {"offset y 25", 0x10000542, 25, nullptr, [] { Near(Scene().fShadowOffsetY, 1.0f); }, 1},
    {"drop shadow blur 15", 0x1000053e, 15, nullptr, [] { Near(Scene().fShadowBlur, 1.0f); }, 1},
    {"drop shadow opacity", 0x1000053f, 40, nullptr, [] { Near(Scene().fShadowOpacity, 0.4f); }, 1},
    {"drop shadow colour", 0x10000545, 0x000000FF, nullptr,
     [] { Near(Scene().fShadowColor[0], 1.0f); Near(Scene().fShadowColor[2], 0.0f); }, 1},
    {"drop shadow on clears every cast bit", 0x10000540, 1, [] { Scene().iShadowLights = 0xF; },
     [] { EXPECT_EQ(Scene().iShadowLights, 0); EXPECT_EQ(Scene().iShadowMode, 3); EXPECT_EQ(g_imageProcShadowMode, 3); }, 1},
    {"drop shadow off keeps them cleared", 0x10000540, 0,
     [] { Scene().iShadowLights = 0; Scene().iShadowMode = 3; g_lightShadowMode = 3; },
     [] { EXPECT_EQ(Scene().iShadowLights, 0); EXPECT_EQ(Scene().iShadowMode, 0); EXPECT_EQ(g_lightShadowMode, 0); }, 1},
    {"light 2 off as the only caster", 0x10000508, 0,
     [] { g_currentLight.iLightFlags |= 2; Scene().iShadowLights = 2; g_lightShadowMode = 2; },
     [] {
       // Light n has bit n - 1 in the caster mask, so light 2 is the value 2. Switching a light
       // off also stops its shadow: a mask of 2 becomes 0 and the mode drops to 0, while in the
       // next case a mask of 3 becomes 1 and the soft mode stays.
       EXPECT_EQ(Scene().iShadowLights, 0);
       // The low 16 bits hold the mode: 0 none, 1 hard, 2 soft, 3 drop shadow. Bit 31 is a
       // separate switch, which is why only the low half is compared here. The mode 0 case further
       // down turns 0x00120002 into 0x80000002: the low half stays, bit 31 is set and the bits
       // between are cleared.
       EXPECT_EQ(g_lightShadowMode & 0xFFFF, 0);
       EXPECT_EQ(Scene().iShadowMode, 0);
       // The on bits are kept in both the light record and the scene, and a command must change
       // both. From bit 16 up the record also marks the selected light: selecting index 2 turns
       // 0x10007 into 0x40007, with the on bits untouched. Index 9 is refused and changes nothing.
       EXPECT_EQ(g_currentLight.iLightFlags & 2, 0);
       EXPECT_EQ(Scene().iLightFlags & 2, 0);
     }, 1},
    {"light 2 off beside another caster", 0x10000508, 0,
     [] { g_currentLight.iLightFlags |= 3; Scene().iShadowLights = 3; g_lightShadowMode = 2; },
     [] { EXPECT_EQ(Scene().iShadowLights, 1); EXPECT_EQ(Scene().iShadowMode, 2); }, 1},
    {"light 4 on", 0x1000050a, 1, [] { g_currentLight.iLightFlags &= ~8; },
     [] { EXPECT_EQ(g_currentLight.iLightFlags & 8, 8); EXPECT_EQ(Scene().iLightFlags & 8, 8); }, 1},
    {"light 2 casts, blur 0: hard", 0x1000050c, 1, [] { Scene().fShadowBlur = 0.0f; },
     [] { EXPECT_EQ(Scene().iShadowLights & 2, 2); EXPECT_EQ(Scene().iShadowMode, 1); }, 1},
    {"light 2 casts, blur above 0: soft", 0x1000050c, 1, [] { Scene().fShadowBlur = 0.27f; },
     [] { EXPECT_EQ(Scene().iShadowMode, 2); }, 1},
    {"the last caster stops", 0x1000050b, 0, [] { Scene().iShadowLights = 1; g_lightShadowMode = 2; },
     [] { EXPECT_EQ(Scene().iShadowLights, 0); EXPECT_EQ(Scene().iShadowMode, 0); }, 1},
    {"mode 0 sets bit 31", 0x1000051a, 0, [] { g_lightShadowMode = 0x00120002; },
     [] { EXPECT_EQ(static_cast<unsigned>(g_lightShadowMode), 0x80000002u); EXPECT_EQ(Scene().iShadowMode, g_lightShadowMode); }, 1},
    {"mode 1 clears bit 31", 0x1000051a, 1, [] { g_lightShadowMode = static_cast<int>(0x80000002u); },
     [] { EXPECT_EQ(g_lightShadowMode, 2); }, 1},
    {"shadow colour without a caster renders nothing", 0x1000050f, 0x00FFFFFF, [] { Scene().iShadowLights = 0; },
     [] { Near(Scene().fShadowColor[1], 1.0f); }, 0},
    {"shadow colour with a caster", 0x1000050f, 0x00000000, [] { Scene().iShadowLights = 4; },
     [] { Near(Scene().fShadowColor[1], 0.0f); }, 1},
    {"select light 3", 0x10000511, 2, [] { g_currentLight.iLightFlags = 0x10007; },
     [] { EXPECT_EQ(g_currentLight.iLightFlags, 0x40007); EXPECT_EQ(g_selectedLight, 2); }, 0},
    {"select a light that does not exist", 0x10000511, 9, [] { g_currentLight.iLightFlags = 0x10007; },
     [] { EXPECT_EQ(g_currentLight.iLightFlags, 0x10007); EXPECT_EQ(g_selectedLight, 0); }, 0},
    {"first angle of the selected light", 0x10000512, 90, [] { g_selectedLight = 2; },
     [] { Near(g_currentLight.fLightAngle1[2], 90.0f); Near(Scene().fLightAngle1[2], 90.0f); }, 1},
    {"second angle", 0x10000513, 45, [] { g_selectedLight = 0; }, [] { Near(Scene().fLightAngle2[0], 45.0f); }, 1},
    {"colour of light 2", 0x1000051c, 0x00FF8000, nullptr,
     [] { Near(g_currentLight.fLightColor[1][1], 128 / 255.0f); Near(Scene().fLightColor[1][2], 1.0f); }, 1},
    {"reset of column 1 already at 0", 0x1000052d, 0,
     [] { m_oImageDesc.oImageProcDesc.oColumn1 = ColorColumn{}; }, nullptr, 0},
    {"reset of column 2", 0x1000052e, 0, [] { m_oImageDesc.oImageProcDesc.oColumn2.iContrast = 4; },
     [] { EXPECT_EQ(m_oImageDesc.oImageProcDesc.oColumn2.iContrast, 0); }, 1},
    {"glow reset", 0x10000533, 0, [] { Scene().iGlowSize = 9; }, [] { EXPECT_EQ(Scene().iGlowSize, 2); }, 1},
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class StoreAndRender : public LightImageCommands, public testing::WithParamInterface<StoreCase> {};

// The order matters: before runs on the freshly reset globals, Send empties the log and counts
// only the command's own renders, and check reads what was stored. A count of 0 is tested as
// strictly as 1, as for a shadow colour without a caster or a reset that finds nothing to change.
TEST_P(StoreAndRender, StoresItsValueAndRendersAsOften) {
  const StoreCase& c = GetParam();
  if (c.before) c.before();
  EXPECT_EQ(Send(c.id, c.value), c.renders) << c.what;
  if (c.check) c.check();
}

INSTANTIATE_TEST_SUITE_P(Commands, StoreAndRender, testing::ValuesIn(kCases));

// A light page whose panel records what the commands hand it.
struct RecordingLight : LightPageSetters {
  void SetParameter(int id, int value, int, int, int) override { values.push_back({id, value}); }
  void SetExtraColor(int) override {}
  void SetLight(int, int, int, int, int) override { ++lights; }
  void SetThumbnail(const void* bgra, int width, int height) override {
    // Counts only a non-null picture of exactly 42 x 42, so a wrong size shows up as a missing
    // thumbnail.
    thumbnails += bgra && width == 42 && height == 42 ? 1 : 0;
  }
  std::vector<std::pair<int, int>> values;
  int lights = 0;
  int thumbnails = 0;
};

TEST_F(LightImageCommands, WithItsPanelOpenALightCommandRendersTheThumbnailAndHandsItOver) {
  RecordingLight page;
  g_pageSetters.light = &page;
  frame->advanceOpen[8] = 1;
  int renders = Send(0x10000517, 30);
  // The scene, then the thumbnail and the preview render that follows it.
  EXPECT_EQ(renders, 3);
  // Guards the index on the next line, since the check on the count above doesn't stop the test.
  ASSERT_GE(engine_double::Renders().size(), 2u);
  EXPECT_TRUE(engine_double::Renders()[1].flags & RENDER_LIGHT_THUMBNAIL);
  EXPECT_EQ(page.thumbnails, 1);
  // Switching a light syncs the page: four lights and the four values.
  Send(0x10000509, 1);
  // The page is not cleared between the two commands, so these are totals for both: the four
  // values leave no room for any from the opacity command, and the second thumbnail adds to the
  // first.
  EXPECT_EQ(page.lights, 4);
  EXPECT_EQ(page.values.size(), 4u);
  EXPECT_EQ(page.thumbnails, 2);
}

TEST_F(LightImageCommands, ApplyingTheLightsRendersWithTheLightsFlagAndTheMaterial) {
  // Set beforehand so that the test can tell whether ApplyLight takes the clear flag out of the
  // render it asks for.
  Scene().iRenderFlags = RENDER_CLEAR;
  g_materialApplied = 1;
  g_materialAllowed = 1;
  g_lightShadowMode = 2;
  ApplyLight(1);
  // ApplyLight is called directly, not through Send, so this count relies on the log emptied in
  // the constructor.
  ASSERT_EQ(engine_double::Renders().size(), 1u);
  const int flags = engine_double::Renders()[0].flags;
  EXPECT_TRUE(flags & RENDER_LIGHTS_CHANGED);
  EXPECT_TRUE(flags & RENDER_MATERIAL);
  EXPECT_FALSE(flags & RENDER_CLEAR);
  // The material flag goes with this one render and must not stay in the scene's own flags, where
  // later renders would pick it up.
  EXPECT_FALSE(Scene().iRenderFlags & RENDER_MATERIAL);
  EXPECT_EQ(Scene().iShadowMode, 2);
  // The constructor doesn't reset these two globals, so the test puts them back itself.
  g_materialApplied = 0;
  g_materialAllowed = 0;
}

}  // namespace
