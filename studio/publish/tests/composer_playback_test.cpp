/*
 * Plays clips and compositions without a page: g_composerView gets recording callbacks, and a test
 * clock replaces real time. Mode 1 plays one clip on a timer that Ticks drives, while mode 2
 * composes all clips and shows the frames before RunComposer returns. Position, result list, loop
 * switch and callbacks are globals, so the fixture resets them around each test.
 */
#include "publish/composer_playback.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "imaging/image.h"
#include "platform/dialogs.h"
#include "platform/testing.h"
#include "publish/composer_table.h"
#include "testsupport/gif_samples.h"
#include "testsupport/temp_dir.h"

namespace {

using gifsamples::SampleFrame;

// Palette index i is colour (i * 16, 0, 0): a shown frame tells its number by its red.
std::string NumberedGif(int first, int count, int delay) {
  std::vector<uint32_t> palette;
  for (int i = 0; i < 16; ++i) palette.push_back(uint32_t(i * 16) << 16);
  std::vector<SampleFrame> frames;
  for (int i = 0; i < count; ++i) {
    SampleFrame f;
    f.width = f.height = 2;
    f.indices.assign(4, uint8_t(first + i));
    f.delay = delay;
    frames.push_back(f);
  }
  return gifsamples::MakeGif(2, 2, palette, frames);
}

std::vector<int> g_shown;

void Record(imaging::Image* frame) {
  unsigned char rgb[3] = {};
  imaging::ExportPixels(frame, 0, 0, 1, 1, "RGB", rgb);
  // Adding 8 rounds to the nearest step of 16, so a red that is slightly off still gives the right
  // number.
  g_shown.push_back((rgb[0] + 8) / 16);
}

int g_ended = 0;
void Ended() { ++g_ended; }

class ComposerPlaybackTest : public testing::Test {
 protected:
  void SetUp() override {
    while (ComposerTable().iClipCount > 0) RemoveComposerClip(0);
    ResetComposerPlayback();
    g_playLoop = 0;
    g_shown.clear();
    g_ended = 0;
    g_composerView = {Record, Ended, nullptr};
    // With the test clock on, timers become due only as Ticks moves the time forward.
    PlatformUseTestClock(TRUE);
    PlatformClearDialogLog();
  }
  void TearDown() override {
    // Playback is reset while the callbacks are still set, before the view is emptied.
    ResetComposerPlayback();
    g_composerView = {};
    while (ComposerTable().iClipCount > 0) RemoveComposerClip(0);
    PlatformUseTestClock(FALSE);
  }
  void Add(const std::string& name, int first, int count, int delay) {
    ASSERT_EQ(AddComposerClip(dir_.write(name, NumberedGif(first, count, delay)).string().c_str()), 1);
  }
  // Moves the test clock one timer period at a time and runs what is due.
  static void Ticks(int n) {
    // One step is 10 ms, the unit of a GIF delay, so a frame with delay 2 lasts two ticks. The
    // queue is emptied after each step, because timer messages that fall due together would merge
    // into one.
    for (int i = 0; i < n; ++i) {
      PlatformAdvanceTestClock(10);
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
  }
  testsupport::TempDir dir_;
};

TEST_F(ComposerPlaybackTest, AClipPlaysItsRangeHoldingEachFrameForItsDelay) {
  Add("a.gif", 1, 4, 2);
  ComposerTable().iClipRange[0] = 3 << 16 | 2;  // frames 2..3
  RunComposer(1, 1);
  ASSERT_TRUE(ComposerClipTimerRuns());
  // Two frames of two ticks each need about four ticks; the others show that nothing more plays
  // and that the end is reported once.
  Ticks(8);
  EXPECT_EQ(g_shown, (std::vector<int>{2, 3}));
  EXPECT_EQ(g_ended, 1) << "the page may offer Play again";
  EXPECT_FALSE(ComposerClipTimerRuns());
  EXPECT_EQ(g_clipFrame, 1);
}

TEST_F(ComposerPlaybackTest, ALoopingClipRestartsAtItsRangesFirstFrame) {
  Add("a.gif", 1, 4, 1);
  ComposerTable().iClipRange[0] = 3 << 16 | 2;
  ComposerTable().iClipDelay[0] = 1;
  SetComposerLoop(1);
  RunComposer(1, 1);
  Ticks(6);
  EXPECT_EQ(g_shown, (std::vector<int>{2, 3, 2, 3, 2, 3}));
  // The range starts at frame 2, so Stop goes back to 2 and not to the file's first frame.
  ComposerStop(1);
  EXPECT_EQ(g_shown.back(), 2) << "Stop shows the clip's first frame";
  EXPECT_FALSE(ComposerClipTimerRuns());
}

TEST_F(ComposerPlaybackTest, StepsWithinAClipStopAtItsEnds) {
  Add("a.gif", 1, 3, 1);
  ComposerPrevFrame(1, 1);
  EXPECT_TRUE(g_shown.empty()) << "nothing before the first frame";
  ComposerNextFrame(1, 1);
  ComposerNextFrame(1, 1);
  // The third step finds no frame after 3, so it shows nothing and the position stays.
  ComposerNextFrame(1, 1);
  EXPECT_EQ(g_shown, (std::vector<int>{2, 3}));
  EXPECT_EQ(g_clipFrame, 3);
  ComposerPrevFrame(1, 1);
  EXPECT_EQ(g_shown.back(), 2);
}

TEST_F(ComposerPlaybackTest, ARangeBeyondTheFileNeverWalksPastItsFrames) {
  Add("a.gif", 1, 2, 1);
  // Position 9 lies past the file's two frames, so loading stops at the last one, number 2. Clip 5
  // does not exist and gives null.
  g_clipFrame = 9;
  imaging::Image* frame = LoadClipFrames(1);
  ASSERT_NE(frame, nullptr);
  Record(frame);
  EXPECT_EQ(g_shown, std::vector<int>{2});
  EXPECT_EQ(LoadClipFrames(5), nullptr);
}

TEST_F(ComposerPlaybackTest, TheCompositionShowsEachFrameAsItIsMade) {
  Add("a.gif", 1, 3, 1);
  Add("b.gif", 5, 3, 1);
  RunComposer(2, -1);
  ASSERT_NE(g_composedImages, nullptr);
  // No tick has passed: the frames are shown from inside RunComposer, while the list is being
  // built.
  EXPECT_EQ(g_shown, (std::vector<int>{1, 2, 3, 5, 6, 7}));
  EXPECT_EQ(g_composeDone, 1);
  EXPECT_FALSE(ComposerResultTimerRuns()) << "without the loop switch it plays once";

  g_shown.clear();
  ComposerPrevFrame(2, -1);
  EXPECT_TRUE(g_shown.empty()) << "one frame back at frame 1 does nothing";
  // g_composeFrame counts places in the composition, not colours. Place 6 is the last, so Next
  // changes nothing, and Previous goes to place 5, which is the second frame of b.gif with number
  // 6.
  g_composeFrame = 6;
  ComposerNextFrame(2, -1);
  EXPECT_EQ(g_composeFrame, 6) << "past the end the frame number stays";
  ComposerPrevFrame(2, -1);
  EXPECT_EQ(g_shown, std::vector<int>{6});
  EXPECT_EQ(g_composeFrame, 5);
}

void PauseAtSecondFrame(imaging::Image* frame) {
  Record(frame);
  // RunComposer returns only when the composition ends, so the pause has to come from inside its
  // show callback.
  if (g_shown.size() == 2) PauseComposer(2);
}

TEST_F(ComposerPlaybackTest, PlayAfterPauseRecomposesAndShowsFromThePausedFrame) {
  Add("a.gif", 1, 4, 1);
  g_composerView.show = PauseAtSecondFrame;
  RunComposer(2, -1);
  EXPECT_EQ(g_shown, (std::vector<int>{1, 2}));
  // The paused composition does not count as done, and the next RunComposer takes up the showing
  // at frame 2.
  EXPECT_EQ(g_composeDone, 0);
  g_composerView.show = Record;
  g_shown.clear();
  RunComposer(2, -1);
  EXPECT_EQ(g_shown, (std::vector<int>{2, 3, 4})) << "frames before the paused one pass unseen";
  EXPECT_EQ(g_composeDone, 1);
}

void RecordAndPaintPage(imaging::Image* frame) {
  Record(frame);
  InvalidateRect(g_composerView.window, nullptr, TRUE);
  // UpdateWindow paints at once instead of leaving the paint to the message queue, so the frame is
  // on the screen before the callback returns.
  UpdateWindow(g_composerView.window);
}

size_t PaintedLines(const testsupport::TempDir& dir) {
  std::istringstream log(dir.read("windows.log"));
  size_t painted = 0;
  for (std::string line; std::getline(log, line);) painted += line.find(" painted ") != std::string::npos;
  return painted;
}

// Each frame of a composition is on the screen while it is held, the last one too: the page
// presents it before the composer sleeps, not when the next frame comes.
TEST_F(ComposerPlaybackTest, EveryComposedFrameReachesTheScreenBeforeItsHold) {
  testsupport::TempDir logs;
  testsupport::ScopedEnv log("LUMORA_WINDOW_LOG", (logs / "windows.log").string());
  WNDCLASS standIn{};
  standIn.lpfnWndProc = DefWindowProc;
  standIn.lpszClassName = "ComposerPageStandIn";
  RegisterClass(&standIn);
  HWND page = CreateWindowEx(0, standIn.lpszClassName, "page", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr,
                             nullptr, nullptr);
  ASSERT_NE(page, nullptr);
  // Lets messages left from creating the window run before the painted lines are first counted.
  Ticks(1);
  Add("a.gif", 1, 3, 1);
  g_composerView.window = page;
  g_composerView.show = RecordAndPaintPage;
  // The log already holds lines from before the composition, so only the difference is compared
  // with its three frames.
  const size_t before = PaintedLines(logs);
  RunComposer(2, -1);
  EXPECT_EQ(g_shown, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(PaintedLines(logs) - before, 3u);
  // The view lets go of the window before it is destroyed, so it does not keep a dead handle.
  g_composerView.window = nullptr;
  DestroyWindow(page);
}

void (*g_atSecondFrame)() = nullptr;
void ActAtSecondFrame(imaging::Image* frame) {
  Record(frame);
  if (g_shown.size() == 2) g_atSecondFrame();
}

// The page's messages are dispatched between the frames of a composition: a Play or a step
// taken then leaves the running composition alone, seen to its end, its list the result.
TEST_F(ComposerPlaybackTest, APlayOrAStepWhileComposingLeavesTheCompositionAlone) {
  struct Case {
    const char* name;
    void (*action)();
  };
  const Case kCases[] = {
      {"play", [] { RunComposer(2, -1); }},
      {"next frame", [] { ComposerNextFrame(2, -1); }},
      {"previous frame", [] { ComposerPrevFrame(2, -1); }},
  };
  Add("a.gif", 1, 4, 1);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_shown.clear();
    g_atSecondFrame = c.action;
    g_composerView.show = ActAtSecondFrame;
    RunComposer(2, -1);
    EXPECT_EQ(g_shown, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(g_composeDone, 1);
    int frames = 0;
    // A nested composition or a freed list would show here as another number of frames than the
    // clip's four.
    for (imaging::Image* f = g_composedImages; f; f = imaging::NextFrame(f)) ++frames;
    EXPECT_EQ(frames, 4) << "the running composition's whole list is the result";
  }
}

TEST_F(ComposerPlaybackTest, TheLoopPlaysUntilPauseOrStopAndANewCompositionNeverShowsFreedFrames) {
  Add("a.gif", 1, 2, 1);
  SetComposerLoop(1);
  RunComposer(2, -1);
  ASSERT_TRUE(ComposerResultTimerRuns());
  g_shown.clear();
  Ticks(4);
  // Two frames at one tick each fill the four ticks with two rounds.
  EXPECT_EQ(g_shown, (std::vector<int>{1, 2, 1, 2}));
  Ticks(1);  // the timer now points into the list
  RunComposer(2, -1);  // frees that list: the timer must not show it afterwards
  Ticks(3);
  PauseComposer(2);
  // The pause is given one tick to take effect before the timer is checked.
  Ticks(1);
  EXPECT_FALSE(ComposerResultTimerRuns());
  const size_t seen = g_shown.size();
  Ticks(3);
  EXPECT_EQ(g_shown.size(), seen);
  ComposerStop(2);
  EXPECT_EQ(g_shown.back(), 1) << "Stop shows the first frame";
  EXPECT_EQ(g_composeFrame, 1);
}

TEST_F(ComposerPlaybackTest, AFailedCompositionIsToldAndLeavesNoResult) {
  RunComposer(2, -1);  // no clips
  EXPECT_EQ(g_composedImages, nullptr);
  // SetUp emptied the dialog log, so the one entry is this failure's message.
  EXPECT_EQ(PlatformGetDialogLogCount(), 1u);
}

}  // namespace
