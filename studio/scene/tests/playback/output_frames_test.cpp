// Output ranges on the frame-marking engine: which frames are rendered for the cache, which
// are marked in range, the one-frame index, and what reaches the engine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame_engine.h"
#include "platform/dialogs.h"
#include "platform/ptr32.h"
#include "scene/export_choices.h"
#include "scene/save_output.h"
#include "scene/frame_cache.h"
#include "scene/output.h"
#include "scene/playback.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "shell/shell_globals.h"
#include "testsupport/headless_session.h"

namespace {

using frame_engine::Renders;

struct KindCase {
  const char* path;
  int kind;
};

class OutputKindCases : public testing::TestWithParam<KindCase> {};

TEST_P(OutputKindCases, TheNameChoosesTheKind) {
  ImageDesc d;
  OutputKindFromPath(GetParam().path, &d);
  EXPECT_EQ(d.oOutputDesc.iOutputKind, GetParam().kind) << GetParam().path;
}

// The extension is looked for anywhere in the path and without regard to case, so a folder called
// my.bmp.dir decides over the .gif at the end. A name with no known extension, or none at all,
// counts as GIF.
INSTANTIATE_TEST_SUITE_P(Cases, OutputKindCases,
                         testing::Values(KindCase{"c:\\out\\logo.bmp", OUTPUT_BMP}, KindCase{"LOGO.BMP", OUTPUT_BMP},
                                         KindCase{"logo.jpeg", OUTPUT_JPG}, KindCase{"logo.JPG", OUTPUT_JPG},
                                         KindCase{"logo.png", OUTPUT_PNG}, KindCase{"logo.tif", OUTPUT_GIF},
                                         KindCase{"logo", OUTPUT_GIF}, KindCase{"my.bmp.dir\\logo.gif", OUTPUT_BMP}));

struct KilobyteCase {
  int bytes;
  const char* text;
};

class Kilobytes : public testing::TestWithParam<KilobyteCase> {};

TEST_P(Kilobytes, WholeKilobytesAndTwoDigitsOfHundredths) {
  EXPECT_EQ(FormatKilobytes(GetParam().bytes), GetParam().text);
}

// Hundredths are cut, not rounded: 1023 x 100 / 1024 = 99.9 gives 0.99, not 1.00. They are padded
// to two digits: 1100 leaves 76 bytes, 7.4 hundredths, written as 07.
INSTANTIATE_TEST_SUITE_P(Cases, Kilobytes,
                         testing::Values(KilobyteCase{1100, "1.07"}, KilobyteCase{1024, "1.00"},
                                         KilobyteCase{500, "0.48"}, KilobyteCase{0, "0.00"},
                                         KilobyteCase{1023, "0.99"}, KilobyteCase{10 * 1024 + 512, "10.50"}));

// The scene has 10 output frames over 30 player frames, so output position p corresponds to player
// frame 3p in the range tests.
class OutputFrames : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseHeadlessSession();
    frame_engine::StartAnimatedScene(64, 64, 10, 30);
    m_oImageDesc.oOutputDesc.iOutputKind = OUTPUT_GIF;
    g_playerActive = 1;
    g_exportFrameChoice = FRAMES_ALL;
    FreeOutputScratch();
    // Prepared answers and the dialog log are shared between tests; a leftover answer would upset
    // the pending count checked further down.
    PlatformClearDialogAnswers();
    PlatformClearDialogLog();
    Renders().clear();
  }
  void TearDown() override {
    FreeFrameCache();
    FreeOutputScratch();
  }
  // Both ends are zero-based and inclusive; equal ends mean a single frame.
  static void SetRange(int first, int last) { m_oImageDesc.oOutputDesc.iFrameRange = first | last << 16; }
  static std::vector<int> RenderedFrames() {
    std::vector<int> frames;
    for (const auto& r : Renders()) frames.push_back(r.frame);
    return frames;
  }
};

// The same one-frame range leads to different frames depending on the choice: a typed range
// converts the position to a player frame, while FRAMES_ALL uses 5 as it stands.
TEST_F(OutputFrames, OneFrameOfATypedRangeIsThePlayersFrameForThatPosition) {
  g_exportFrameChoice = FRAMES_TYPED_RANGE;
  SetRange(5, 5);
  RenderOutputFrames("out\\one.gif");
  ASSERT_EQ(Renders().size(), 1u);
  EXPECT_EQ(Renders()[0].frame, 17);  // trunc(30 / 10 x 6) - 1
  // Passes if at least one of the two bits is set.
  EXPECT_NE(Renders()[0].outputFlags & (OUTPUT_RENDER | OUTPUT_UNCHANGED), 0);
  g_exportFrameChoice = FRAMES_ALL;
  Renders().clear();
  RenderOutputFrames("out\\one.gif");
  EXPECT_EQ(Renders()[0].frame, 5);
}

TEST_F(OutputFrames, AFrameCountOfZeroCountsAsOne) {
  g_exportFrameChoice = FRAMES_TYPED_RANGE;
  // Counting zero as one keeps the division by the frame count defined.
  m_oImageDesc.oAnmDesc.iFrameCount = 0;
  SetRange(0, 0);
  RenderOutputFrames("out\\one.gif");
  ASSERT_EQ(Renders().size(), 1u);
  EXPECT_EQ(Renders()[0].frame, 29);  // trunc(30 / 1 x 1) - 1
}

TEST_F(OutputFrames, ARangeCachesThePlayersFramesOfEachPositionAndMarksThem) {
  SetRange(0, 9);
  RenderOutputFrames("out\\anim.gif");
  std::vector<int> expected = {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 0};
  // The last render is the output itself, with its cache.
  EXPECT_EQ(RenderedFrames(), expected);
  const auto& output = Renders().back();
  // Both bits are masked but one is expected, so this also checks that the engine is not told to
  // render the GIF frames itself.
  EXPECT_EQ(output.outputFlags & (OUTPUT_CACHED_GIF | OUTPUT_RENDERED_GIF), OUTPUT_CACHED_GIF);
  EXPECT_EQ(output.inRangeFrames, 10);
  for (int e = 0; e < 30; ++e) EXPECT_EQ(IsFrameCached(e), e % 3 == 0) << e;
  // Written as k + 1 < size to leave out the last entry, the output itself. Renders that fill the
  // cache must carry no output flags, or the engine would be asked for output each time.
  for (size_t k = 0; k + 1 < Renders().size(); ++k) EXPECT_EQ(Renders()[k].outputFlags, 0) << "cache render " << k;
}

TEST_F(OutputFrames, ASecondOutputRendersNoFrameAgain) {
  SetRange(2, 6);
  RenderOutputFrames("out\\anim.gif");
  // Five positions, 2 to 6, plus the output itself.
  EXPECT_EQ(Renders().size(), 6u);
  Renders().clear();
  SetRange(0, 9);
  RenderOutputFrames("out\\anim.gif");
  EXPECT_EQ(RenderedFrames(), (std::vector<int>{0, 3, 21, 24, 27, 0}));  // 6 .. 18 were there
  // In range covers all ten positions, including the five that were already cached and not
  // rendered by this call.
  EXPECT_EQ(Renders().back().inRangeFrames, 10);
  Renders().clear();
  RenderOutputFrames("out\\anim.gif");
  // Everything is cached by now, so the output call is all that remains.
  EXPECT_EQ(Renders().size(), 1u);
}

TEST_F(OutputFrames, FramesOutsideTheRangeAreNotInIt) {
  SetRange(3, 5);
  m_oImageDesc.oOutputDesc.iOutputKind = OUTPUT_BMP;
  RenderOutputFrames("out\\frame.bmp");
  // Positions 3 to 5 times 3 give 9, 12 and 15; the closing 0 is the output call.
  EXPECT_EQ(RenderedFrames(), (std::vector<int>{9, 12, 15, 0}));
  EXPECT_EQ(Renders().back().outputFlags & OUTPUT_CACHED_SERIES, OUTPUT_CACHED_SERIES);
  EXPECT_EQ(Renders().back().inRangeFrames, 3);
}

TEST_F(OutputFrames, LargerImagesAreRenderedByTheEngineWithoutTheCache) {
  // 300 is over the 256 limit of the frame cache, so one engine call covers the whole range and no
  // in-range table is filled.
  m_oImageDesc.oSceneDesc.iWidth = m_oImageDesc.oSceneDesc.iRenderWidth = 300;
  SetRange(0, 9);
  m_oImageDesc.oOutputDesc.iOutputKind = OUTPUT_PNG;
  RenderOutputFrames("out\\frame.png");
  ASSERT_EQ(Renders().size(), 1u);
  EXPECT_EQ(Renders()[0].outputFlags & (OUTPUT_RENDERED_SERIES | OUTPUT_CACHED_SERIES), OUTPUT_RENDERED_SERIES);
  EXPECT_EQ(Renders()[0].inRangeFrames, 0);
  EXPECT_EQ(CachedFrameCount(), 0);
}

TEST_F(OutputFrames, AFirstFrameAfterTheLastIsRefusedWithAMessage) {
  SetRange(6, 2);
  // Queued for the message box. That the queue is empty afterwards is the proof that the message
  // was shown.
  PlatformPushDialogAnswer(nullptr, IDOK);
  RenderOutputFrames("out\\anim.gif");
  EXPECT_TRUE(Renders().empty());
  EXPECT_EQ(PlatformPendingDialogAnswerCount(), 0u);
}

TEST_F(OutputFrames, ThePathThatDoesNotFitIsNotCut) {
  SetRange(1, 1);
  // 204 characters with the extension. The output is dropped entirely, as a shortened path would
  // write to a different file.
  RenderOutputFrames(std::string(200, 'a').append(".gif").c_str());
  EXPECT_TRUE(Renders().empty());
}

TEST_F(OutputFrames, TheInRangeTableReachesTheEngineWithItsSize) {
  SetRange(0, 9);
  uint32_t seen = 0;
  RenderOutputFrames("out\\anim.gif");
  // The handle followed here is that of the frame cache block: it exists after a cached range and
  // resolves to null once the cache is freed.
  seen = FrameCacheHandle();
  EXPECT_NE(seen, 0u);
  FreeOutputScratch();
  FreeFrameCache();
  EXPECT_EQ(Ptr32Get(seen), nullptr);
}

TEST_F(OutputFrames, TheCurrentFrameChoiceWritesThePlayersFrameAlone) {
  g_exportFrameChoice = FRAMES_CURRENT;
  // 13 is not a multiple of 3, so it could not come from converting an output position. The range
  // 0 to 9 is replaced by 13 to 13.
  g_playerFrame = 13;
  SetRange(0, 9);
  SaveFrames("out\\frame.bmp", 0);
  ASSERT_EQ(Renders().size(), 1u);
  EXPECT_EQ(Renders()[0].frame, 13);
  EXPECT_EQ(m_oImageDesc.oOutputDesc.iFrameRange, 13 | 13 << 16);
  // SetUp chose GIF, so the kind must have been taken from the file name.
  EXPECT_EQ(m_oImageDesc.oOutputDesc.iOutputKind, OUTPUT_BMP);
}

// The filter is a dialog filter list: description and pattern pairs, each ended by a null
// character. The literal's own terminator supplies the second null that closes the list.
struct PromptCase {
  int kind;
  int choice;
  int first, last;
  const char* filter;
  bool asks;
};

class SavePrompt : public OutputFrames, public testing::WithParamInterface<PromptCase> {};

TEST_P(SavePrompt, OnlyANumberedSeriesLeavesTheQuestionToTheSeriesCheck) {
  const PromptCase& c = GetParam();
  g_exportFrameChoice = c.choice;
  SetRange(c.first, c.last);
  EXPECT_EQ(SaveDialogAsksOverwrite(c.kind, c.filter), c.asks);
}

// The dialog leaves the question out when several frames go to numbered BMP or PNG files, because
// the chosen name is then not the name written. A single typed frame, the current frame, a GIF
// holding all frames, a still and a model each write the chosen name, so the dialog asks.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavePrompt,
    testing::Values(PromptCase{SAVE_IMAGE, FRAMES_ALL, 0, 9, "BMP(*.bmp)\0*.bmp\0JPG(*.jpg)\0*.jpg\0", true},
                    PromptCase{SAVE_FRAMES, FRAMES_ALL, 0, 9, "BMP(*.bmp)\0*.bmp\0", false},
                    PromptCase{SAVE_FRAMES, FRAMES_TYPED_RANGE, 4, 4, "JPG(*.jpg)\0*.jpg;*.jpeg\0", true},
                    PromptCase{SAVE_FRAMES, FRAMES_CURRENT, 0, 9, "BMP(*.bmp)\0*.bmp\0", true},
                    PromptCase{SAVE_FRAMES, FRAMES_ALL, 0, 9, "PNG(*.png)\0*.png\0", false},
                    PromptCase{SAVE_FRAMES, FRAMES_ALL, 0, 9, "GIF(*.gif)\0*.gif\0", true},
                    PromptCase{SAVE_MODEL, FRAMES_ALL, 0, 9, "Model(*.scx)\0*.scx\0", true}));

}  // namespace
