// The main frame's export, player, size and mode commands on a frame without its window and
// a recording engine: which field each id stores, whether it renders, and the frame range.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scene/export_choices.h"
#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/save_output.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "shell/settings.h"
#include "shell/command_families.h"
#include "support/engine_double.h"
#include "support/frame_fixture.h"

namespace {

OutputDesc& Out() { return m_oImageDesc.oOutputDesc; }

// The commands write to globals that outlive a test, so the constructor sets them to known values
// and empties the render log before each one.
class ExportCommands : public FrameFixture {
 protected:
  ExportCommands() {
    ResetImageDesc(1);
    g_fullRender = 1;
    g_exportFrameChoice = FRAMES_CURRENT;
    g_transparencySwitch = 0;
    g_colorPickAction = 0;
    g_withResources = 0;
    g_playerFrame = 0;
    engine_double::Renders().clear();
  }
  int Send(int id, int value) { return ExportCommand(frame.get(), id, value); }
  static size_t Renders() { return engine_double::Renders().size(); }
};

// The set-up function may be null; the field function reads back the value the command should have
// stored, and the last member says whether a render must follow.
struct StoreCase {
  const char* name;
  int id;
  int value;
  std::function<void()> before;
  std::function<int()> field;
  int expected;
  bool renders;
};

class ExportStores : public ExportCommands, public testing::WithParamInterface<StoreCase> {};

// The command must return 1 even for a value it ignores, such as colour choice 9, which keeps the
// 64 set beforehand.
TEST_P(ExportStores, EachIdStoresItsField) {
  const StoreCase& c = GetParam();
  // Runs after the fixture's reset, so a case states only what differs from the default state.
  if (c.before) c.before();
  EXPECT_EQ(Send(c.id, c.value), 1);
  EXPECT_EQ(c.field(), c.expected) << std::hex << c.id;
  // Checks only that some render took place; the exact number is tested separately below.
  EXPECT_EQ(Renders() > 0, c.renders) << std::hex << c.id;
}

// The command's value is a list position, not a count: 0 stores 256, 1 stores 196 and 8 stores 2.
int Colours() { return Out().iGifColors; }
// Also a list position: 0 to 3 store 128, 75, 50 and 30.
int Quality() { return Out().iJpgQuality; }
// The last frame sits in the high word and the first in the low word, both counted from zero,
// while typed numbers count from one. Thirty frames give 0x001D0000, that is 0 to 29; a typed
// start of 5 stores 4, and a typed end of 12 stores 0x000B.
int Range() { return Out().iFrameRange; }
int Mode() { return Out().iTransparencyMode; }
// The options share one integer, and each command may touch only its own bit: switching the loop
// off turns 0x11 into 0x1 and leaves the optimise bit alone.
int Options() { return Out().iGifOptions; }
// Masked to the preview bit, so other render flags can't disturb the comparison.
int Flags() { return m_oImageDesc.oSceneDesc.iRenderFlags & RENDER_OUTPUT_PREVIEW; }
// Several cases come with and without this: a new transparency mode renders only while the output
// preview is showing it.
void PreviewOn() { m_oImageDesc.oSceneDesc.iRenderFlags |= RENDER_OUTPUT_PREVIEW; }
void ThirtyFrames() { m_oImageDesc.oAnmDesc.iFrameCount = 30; }

INSTANTIATE_TEST_SUITE_P(
    Ids, ExportStores,
    testing::Values(
        StoreCase{"Colours0", 0x10000557, 0, nullptr, Colours, 256, false},
        StoreCase{"Colours1Is196", 0x10000557, 1, nullptr, Colours, 196, false},
        StoreCase{"Colours8", 0x10000557, 8, nullptr, Colours, 2, false},
        StoreCase{"ColoursOutsideKeep", 0x10000557, 9, [] { Out().iGifColors = 64; }, Colours, 64, false},
        StoreCase{"Quality0", 0x10000578, 0, nullptr, Quality, 128, false},
        StoreCase{"Quality1", 0x10000578, 1, nullptr, Quality, 75, false},
        StoreCase{"Quality2", 0x10000578, 2, nullptr, Quality, 50, false},
        StoreCase{"Quality3", 0x10000578, 3, nullptr, Quality, 30, false},
        StoreCase{"Progressive", 0x1000057a, 1, nullptr, [] { return Out().iJpgProgressive; }, 1, false},
        StoreCase{"Optimise", 0x10000553, 1, [] { Out().iGifOptions = 0; }, Options, 0x1, false},
        StoreCase{"Loop", 0x1000057b, 1, [] { Out().iGifOptions = 0; }, Options, 0x10, false},
        StoreCase{"LoopOff", 0x1000057b, 0, [] { Out().iGifOptions = 0x11; }, Options, 0x1, false},
        StoreCase{"WithResources", 0x1000057e, 1, nullptr, [] { return g_withResources; }, 1, false},
        StoreCase{"AllFrames30", 0x10000558, 0, ThirtyFrames, Range, 0x001D0000, false},
        StoreCase{"AllFramesTwin", 0x10000572, 0, ThirtyFrames, [] { return g_exportFrameChoice; }, FRAMES_ALL,
                  false},
        StoreCase{"AllFramesNoCount", 0x10000561, 1, [] { m_oImageDesc.oAnmDesc.iFrameCount = 0; }, Range, 0, false},
        StoreCase{"CurrentFrame", 0x10000564, 2, [] { g_playerFrame = 4; }, Range, 0x00040004, false},
        StoreCase{"TypedKeepsRange", 0x1000055a, 0, [] { Out().iFrameRange = 0x00070002; }, Range, 0x00070002,
                  false},
        StoreCase{"TypedChoice", 0x10000561, 3, nullptr, [] { return g_exportFrameChoice; }, FRAMES_TYPED_RANGE,
                  false},
        StoreCase{"OtherChoiceNothing", 0x10000564, 4, nullptr, [] { return g_exportFrameChoice; }, FRAMES_CURRENT,
                  false},
        StoreCase{"Start", 0x10000562, 5, [] { Out().iFrameRange = 0x00090000; }, Range, 0x00090004, false},
        StoreCase{"End", 0x10000569, 12, [] { Out().iFrameRange = 0x00090002; }, Range, 0x000B0002, false},
        StoreCase{"StartTwin", 0x10000576, 1, [] { Out().iFrameRange = 0x00090003; }, Range, 0x00090000, false},
        StoreCase{"EndTwin", 0x10000577, 3, nullptr, Range, 0x00020000, false},
        StoreCase{"PreviewOn", 0x10000555, 1, nullptr, Flags, RENDER_OUTPUT_PREVIEW, true},
        StoreCase{"PreviewTwinOff", 0x1000056c, 0, PreviewOn, Flags, 0, true},
        StoreCase{"TransparencyOn", 0x10000579, 1, nullptr, Mode, 1, false},
        StoreCase{"TransparencyOnPreview", 0x10000579, 1, PreviewOn, Mode, 1, true},
        StoreCase{"TransparencyOffDropsPreview", 0x10000579, 0, [] { PreviewOn(); g_transparencySwitch = 1; },
                  Flags, 0, true},
        StoreCase{"Mode2", 0x10000551, 1, nullptr, Mode, 2, false},
        StoreCase{"Mode3Twin", 0x10000571, 1, PreviewOn, Mode, 3, true},
        StoreCase{"PickWhileMode2", 0x1000055d, 3, [] { Out().iTransparencyMode = 2; },
                  [] { return g_colorPickAction; }, 3, false},
        StoreCase{"PickWithoutMode2", 0x1000056a, 3, nullptr, [] { return g_colorPickAction; }, 0, false}),
    [](const testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

// Two different fields end at 1 here: the transparency mode, and the mouse mode, which leaves
// colour picking (9).
TEST_F(ExportCommands, PickEntersTheColourPickModeAndTransparencyLeavesIt) {
  Send(0x1000055d, 2);
  EXPECT_EQ(frame->mouseMode, 9);
  Send(0x10000550, 1);
  EXPECT_EQ(Mode(), 1);
  EXPECT_EQ(frame->mouseMode, 1);
}

TEST_F(ExportCommands, TransparencyOffWithPreviewRendersOnce) {
  PreviewOn();
  Send(0x10000579, 1);
  // Switching on with the preview showing renders too, so the log is emptied to count the second
  // command alone.
  engine_double::Renders().clear();
  Send(0x10000579, 0);
  EXPECT_EQ(Flags(), 0);
  // Switching off changes the mode and drops the preview as well, but both together must cost one
  // render.
  EXPECT_EQ(Renders(), 1u);
  EXPECT_EQ(g_transparencySwitch, 0);
}

TEST_F(ExportCommands, CancelledDialogsChangeNothing) {
  // No answer scripted: every file dialog is cancelled.
  std::strcpy(Out().szTransImagePath, ".\\keep.bmp");
  for (int id : {0x1000054f, 0x1000056e}) {
    EXPECT_EQ(Send(id, 0), 1);
    EXPECT_STREQ(Out().szTransImagePath, ".\\keep.bmp");
  }
  EXPECT_EQ(Renders(), 0u);
  // These commands also report success when their dialog is cancelled, and they must not render.
  for (int id : {0x10000556, 0x10000560, 0x10000567, 0x1000056d, 0x1000057d, 0x1000057f}) EXPECT_EQ(Send(id, 0), 1);
  EXPECT_EQ(Renders(), 0u);
}

TEST_F(ExportCommands, ProjectAndSaveDialogsReadWholeFilters) {
  // Each dialog is answered with its second type: only a whole two-pair list has one to keep.
  folder.write("chosen.vpp", "");
  const std::string packed = folder.str() + "/chosen.vpp";
  struct Case {
    const char* what;
    int id;
    std::string path;
  };
  for (const Case& c : {Case{"save", 0x10000412, folder.str() + "/saved"}, Case{"import", 0x10000411, packed}}) {
    // Starts at the first type, so a 2 afterwards can only have come from the dialog's answer.
    g_projectFileType = 1;
    // The answer has to match the kind of dialog: import opens a file and save writes one. The
    // last value picks the second filter.
    PlatformDialogAnswer answer{c.id == 0x10000411 ? PLATFORM_DIALOG_OPENFILE : PLATFORM_DIALOG_SAVEFILE, nullptr,
                                IDOK, c.path.c_str(), 2};
    PlatformPushDialogAnswerEx(&answer);
    EXPECT_EQ(ProjectCommand(frame.get(), c.id, 0), 1) << c.what;
    // An empty queue proves that the dialog really opened and took its answer.
    EXPECT_EQ(PlatformPendingDialogAnswerCount(), 0u) << c.what;
    EXPECT_EQ(g_projectFileType, 2) << c.what;
  }
  // The project export's lists, with and without resources.
  for (int withResources : {0, 1}) {
    g_withResources = withResources;
    g_projectFileType = 2;
    // A cancel is enough here, because the test only needs to see the dialog come up with either
    // list.
    PlatformDialogAnswer answer{PLATFORM_DIALOG_SAVEFILE, nullptr, IDCANCEL, nullptr, 0};
    PlatformPushDialogAnswerEx(&answer);
    EXPECT_EQ(Send(0x1000057d, 0), 1);
    EXPECT_EQ(PlatformPendingDialogAnswerCount(), 0u) << withResources;
  }
}

// One player command with the frame choice in force, and the export range and player frame
// expected afterwards.
struct PlayerCase {
  int id;
  int value;
  int choice;
  int expectedRange;
  int expectedFrame;
};

class PlayerCommands : public ExportCommands, public testing::WithParamInterface<PlayerCase> {};

// The range starts as frame 5 to 5. Under the current-frame choice the listed commands reset it to
// zero, apart from 0x10000599, which keeps it; under the other choices it must survive. A typed
// frame counts from one, so 7 moves the player to 6.
TEST_P(PlayerCommands, TheCurrentFrameChoiceForgetsItsRange) {
  const PlayerCase& c = GetParam();
  g_exportFrameChoice = c.choice;
  Out().iFrameRange = 0x00050005;
  PlayerSizeModeCommand(frame.get(), c.id, c.value);
  EXPECT_EQ(Out().iFrameRange, c.expectedRange) << std::hex << c.id;
  EXPECT_EQ(g_playerFrame, c.expectedFrame) << std::hex << c.id;
}

INSTANTIATE_TEST_SUITE_P(Ids, PlayerCommands,
                         testing::Values(PlayerCase{0x1000059e, 1, FRAMES_CURRENT, 0, 0},
                                         PlayerCase{0x1000059e, 7, FRAMES_ALL, 0x00050005, 6},
                                         PlayerCase{0x1000059c, 0, FRAMES_CURRENT, 0, 0},
                                         PlayerCase{0x1000059d, 0, FRAMES_TYPED_RANGE, 0x00050005, 0},
                                         PlayerCase{0x1000059a, 0, FRAMES_CURRENT, 0, 0},
                                         PlayerCase{0x10000599, 0, FRAMES_CURRENT, 0x00050005, 0}));

TEST_F(ExportCommands, ObjectModesAndCustomSize) {
  for (int value : {1, 2, 3}) {
    PlayerSizeModeCommand(frame.get(), 0x100005a4, value);
    // The three object modes follow one another in the mouse modes: values 1, 2 and 3 give 6, 7
    // and 8.
    EXPECT_EQ(frame->mouseMode, value + 5);
  }
  // The height travels in the high word and the width in the low word, so this value reads as 300
  // wide and 200 high.
  PlayerSizeModeCommand(frame.get(), 0x1000059f, (200 << 16) | 300);
  EXPECT_STREQ(frame->sizeCaption, "300X200");
  PlayerSizeModeCommand(frame.get(), 0x10000413, 1);
  EXPECT_EQ(frame->mouseMode, 10);
  // Off without a band leaves the mode to the crop child's own click.
  PlayerSizeModeCommand(frame.get(), 0x10000413, 0);
  EXPECT_EQ(frame->mouseMode, 10);
}

}  // namespace
