// The frame player bar on its real skin: positions, commands to the owner, the slider, the
// timer and the render indicator.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "owner_window.h"
#include "panels/frame_player_bar.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "platform/windowing.h"
#include "testsupport/headless_session.h"
#include "testsupport/temp_dir.h"

namespace {

using bar_test::Command;
using bar_test::Commands;
using bar_test::MakeOwner;

// Runs the frame player bar against an owner window whose received commands are recorded, and
// compares that record with the bar's own fields. Clicks go in through ChildClick, and ticks
// either as direct timer messages or through the test clock; after the clock moves, Pump must run
// so that the due timer message is delivered. Positions count from 1, and the frame number sent is
// the position times the ratio given to SetFrames, truncated.
void Pump() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

class PlayerBar : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseHeadlessSession();
    GetCurrentDirectory(sizeof saved, saved);
    // Folder() is virtual and is called here, not in a constructor, so a derived fixture's
    // override takes effect. The directory must change before Create, because the bar reads its
    // picture by a relative path.
    SetCurrentDirectory(Folder().c_str());
    owner = MakeOwner();
    ASSERT_TRUE(owner);
    bar = new CFramePlayerBar;
    ASSERT_TRUE(bar->Create(owner, 0, 0, (std::string(LUMORA_APP_DIR) + "/CntData").c_str(), "Mpp.cnt"));
    bar->ShowContent(SW_SHOW);
    // The record is shared between tests, so anything sent while the bar opened or left by an
    // earlier test must not count.
    Commands().clear();
  }
  void TearDown() override {
    bar->Close();
    delete bar;
    DestroyWindow(owner);
    SetCurrentDirectory(saved);
    // A test may have switched to the test clock, and the next one must not inherit it.
    PlatformUseTestClock(FALSE);
  }
  // The folder the bar reads .\CntData\Mpp.bmp from.
  virtual std::string Folder() { return LUMORA_APP_DIR; }
  void Click(CFramePlayerBar::Row row) { bar->ChildClick(bar->Child(row), ""); }
  bool PlayEnabled() { return IsWindowEnabled(bar->GetChildResponseHWND(bar->Child(CFramePlayerBar::PLAY))); }
  // Sends the timer message straight to the window, so a tick happens at once and needs neither a
  // running timer nor the clock.
  void Tick() { SendMessage(bar->GetHWND(), WM_TIMER, CFramePlayerBar::kTimerId, 0); }
  // Left edge of the thumb for a position, by the bar's geometry.
  int ThumbAt(int position) const { return 93 + static_cast<int>(222.0f / bar->positions * (position - 1)); }

  char saved[4096] = {};
  HWND owner = nullptr;
  CFramePlayerBar* bar = nullptr;
};

// "Prev" presses the PREV button; any other text presses NEXT.
struct StepCase {
  const char* button;
  int from;
  int to;
};

class PlayerBarSteps : public PlayerBar, public testing::WithParamInterface<StepCase> {};

TEST_P(PlayerBarSteps, PrevAndNextWrapAndSendTheNewPositionTimesTheRatio) {
  const StepCase& c = GetParam();
  bar->SetFrames(10, 3.0f);
  // The field is written directly, which sends no command, so the record below holds the click's
  // command alone.
  bar->position = c.from;
  Click(std::string(c.button) == "Prev" ? CFramePlayerBar::PREV : CFramePlayerBar::NEXT);
  EXPECT_EQ(bar->position, c.to);
  // With a ratio of 3, Prev from position 1 wraps to 10 and sends 30.
  EXPECT_EQ(Commands(), (std::vector<Command>{{PLAYER_SHOW_FRAME, c.to * 3}}));
  EXPECT_EQ(bar->thumbX, ThumbAt(c.to));  // the slider shows the position sent
  EXPECT_EQ(std::string(bar->frameText), std::to_string(c.to));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerBarSteps,
                         testing::Values(StepCase{"Prev", 1, 10}, StepCase{"Prev", 5, 4}, StepCase{"Next", 10, 1},
                                         StepCase{"Next", 4, 5}));

TEST_F(PlayerBar, ATickAtTheLastPositionGoesToTheFirst) {
  bar->SetFrames(10, 2.5f);
  Click(CFramePlayerBar::PLAY);
  bar->position = 10;
  // Drops the PLAYER_PLAY that the click sent, so just the tick's command is compared.
  Commands().clear();
  Tick();
  EXPECT_EQ(bar->position, 1);
  EXPECT_EQ(Commands(), (std::vector<Command>{{PLAYER_SHOW_FRAME, 2}}));  // trunc(1 x 2.5)
}

TEST_F(PlayerBar, TicksDoNothingUnlessPlayingAndNothingMovesWhileDragging) {
  bar->SetFrames(10, 1.0f);
  Tick();
  EXPECT_EQ(bar->position, 1);
  Click(CFramePlayerBar::PLAY);
  // The bar is playing here, so dragging alone must hold the tick back; otherwise playback would
  // pull the thumb away from the mouse.
  bar->dragging = 1;
  Tick();
  EXPECT_EQ(bar->position, 1);
  bar->dragging = 0;
  Tick();
  EXPECT_EQ(bar->position, 2);
}

TEST_F(PlayerBar, DraggingTheThumbSendsOnlyAtTheRelease) {
  bar->SetFrames(10, 3.0f);
  // Drawing sets thumbX, which the press below is aimed at.
  bar->DrawSlider(1);
  bar->MouseDown(1, static_cast<short>(bar->thumbX + 4), 12);
  ASSERT_EQ(bar->dragging, 1);
  // 600 and -50 lie beyond the two ends of the slider, so the position is held to 10 and 1.
  bar->MouseMove(0, 600, 12);
  EXPECT_EQ(bar->position, 10);
  bar->MouseMove(0, -50, 12);
  EXPECT_EQ(bar->position, 1);
  // (x - 93) / (222 / positions) + 0.5, truncated: the thumb's place for 7 gives 6.
  bar->MouseMove(0, static_cast<short>(ThumbAt(7)), 12);
  // With 10 positions a step is 22.2 wide. The thumb for 7 is at 93 + 133 = 226, and 133 / 22.2 +
  // 0.5 is about 6.49, which truncates to 6.
  EXPECT_EQ(bar->position, 6);
  EXPECT_TRUE(Commands().empty());
  SendMessage(bar->GetHWND(), WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(bar->dragging, 0);
  // Three moves passed without a command; the release sends one, for position 6 times 3.
  EXPECT_EQ(Commands(), (std::vector<Command>{{PLAYER_SHOW_FRAME, 18}}));
}

TEST_F(PlayerBar, APressOutsideTheThumbDoesNotDrag) {
  bar->SetFrames(10, 1.0f);
  bar->DrawSlider(1);
  // The two conditions fail one at a time: first button 1 beside the thumb, then button 2 on it.
  bar->MouseDown(1, static_cast<short>(bar->thumbX + 40), 12);
  EXPECT_EQ(bar->dragging, 0);
  bar->MouseDown(2, static_cast<short>(bar->thumbX + 4), 12);
  EXPECT_EQ(bar->dragging, 0);
}

TEST_F(PlayerBar, PlayIsRefusedWhilePlayingAndComesBackOnlyWhileEnabled) {
  bar->SetFrames(4, 1.0f);
  Click(CFramePlayerBar::PLAY);
  Click(CFramePlayerBar::PLAY);
  // The second click adds no command, since the bar is already playing.
  EXPECT_EQ(Commands(), (std::vector<Command>{{PLAYER_PLAY, 0}}));
  EXPECT_FALSE(PlayEnabled());
  for (CFramePlayerBar::Row row : {CFramePlayerBar::PAUSE, CFramePlayerBar::STOP, CFramePlayerBar::PREV,
                                   CFramePlayerBar::NEXT}) {
    // Both states are set by hand, so each button starts from a playing bar whatever the button
    // before it left behind.
    bar->playing = 1;
    EnableWindow(bar->GetChildResponseHWND(bar->Child(CFramePlayerBar::PLAY)), FALSE);
    Click(row);
    EXPECT_TRUE(PlayEnabled()) << row;
    EXPECT_EQ(bar->playing, 0);
  }
  // EnablePlay(0) outlasts the clicks: Stop and Next bring Play back while it is allowed, but here
  // it stays disabled until EnablePlay(1).
  bar->EnablePlay(0);
  EXPECT_FALSE(PlayEnabled());
  for (CFramePlayerBar::Row row : {CFramePlayerBar::STOP, CFramePlayerBar::NEXT}) {
    Click(row);
    EXPECT_FALSE(PlayEnabled()) << row;
  }
  bar->EnablePlay(1);
  EXPECT_TRUE(PlayEnabled());
}

TEST_F(PlayerBar, PauseIsSentOnlyWhilePlayingAndStopAlways) {
  Click(CFramePlayerBar::PAUSE);
  Click(CFramePlayerBar::STOP);
  Click(CFramePlayerBar::PLAY);
  Click(CFramePlayerBar::PAUSE);
  // The first Pause came before playback and is absent from the record, while the Stop after it
  // was sent although nothing was playing.
  EXPECT_EQ(Commands(),
            (std::vector<Command>{{PLAYER_STOP, 0}, {PLAYER_PLAY, 0}, {PLAYER_PAUSE, 0}}));
}

TEST_F(PlayerBar, SetIntervalStartsAndStopsTheTicks) {
  // The clock is switched before the interval is set, so the timer's time moves just as the test
  // advances it.
  PlatformUseTestClock(TRUE);
  bar->SetFrames(10, 1.0f);
  Click(CFramePlayerBar::PLAY);
  Commands().clear();
  EXPECT_EQ(bar->SetInterval(100), 100);
  PlatformAdvanceTestClock(100);
  Pump();
  EXPECT_EQ(Commands(), (std::vector<Command>{{PLAYER_SHOW_FRAME, 2}}));
  // A negative interval stops the timer, yet the call still returns the 100 set before.
  EXPECT_EQ(bar->SetInterval(-1), 100);
  EXPECT_EQ(bar->timerId, 0);
  // Ten intervals' worth of time adds nothing to the one command already recorded.
  PlatformAdvanceTestClock(1000);
  Pump();
  EXPECT_EQ(Commands().size(), 1u);
  bar->SetInterval(100);
  PlatformAdvanceTestClock(100);
  Pump();
  EXPECT_EQ(Commands().size(), 2u);
}

TEST_F(PlayerBar, TheRenderIndicatorCompletesOnePassAndStaysDone) {
  bar->SetFrames(10, 1.0f);
  Click(CFramePlayerBar::PLAY);
  // Eight ticks lead from position 1 to 9, one short of the end, so the pass is not yet complete.
  for (int k = 1; k <= 8; ++k) Tick();
  EXPECT_EQ(bar->position, 9);
  EXPECT_EQ(bar->renderDone, 0);
  Tick();  // the last position of the first pass
  EXPECT_EQ(bar->position, 10);
  EXPECT_EQ(bar->renderDone, 1);
  for (int k = 0; k < 12; ++k) Tick();
  EXPECT_EQ(bar->renderDone, 1);
  // Twelve ticks on from 10 wrap to position 2, and the new pass starts there and not at 1.
  bar->StartRenderIndicator(1);
  EXPECT_EQ(bar->renderStart, bar->position);
  EXPECT_EQ(bar->renderDone, 0);
  // New frames clear both the start and the done mark.
  bar->SetFrames(10, 1.0f);
  EXPECT_EQ(bar->renderStart, 0);
  EXPECT_EQ(bar->renderDone, 0);
}

TEST_F(PlayerBar, ThePositionIsShownCentredOnItsCell) {
  bar->SetFrames(12, 1.0f);
  EXPECT_STREQ(bar->totalText, "12");
  bar->position = 6;
  Click(CFramePlayerBar::NEXT);
  EXPECT_STREQ(bar->frameText, "7");
  RECT cell = {};
  bar->GetChildRect(bar->Child(CFramePlayerBar::CURRENT_TEXT), &cell);
  // Paints the window now, so the pixel read below does not depend on a pending paint message.
  UpdateWindow(bar->GetHWND());
  HWND picture = bar->GetChildImageHWND(bar->Child(CFramePlayerBar::CURRENT_TEXT));
  ASSERT_TRUE(picture);
  EXPECT_EQ(PlatformGetWindowPixel(picture, 0, 0) & 0xffffff, 0xA3A7A1u);
  // The picture is written for looking at; nothing here compares it.
  PlatformWriteWindowPng(bar->GetHWND(), TRUE, (std::string(LUMORA_APP_DIR) + "/../tests/player_bar.png").c_str());
}

// Without the two pictures the bar still draws a plain slider.
class PlayerBarWithoutPictures : public PlayerBar {
 protected:
  std::string Folder() override { return empty.str(); }
  testsupport::TempDir empty;
};

TEST_F(PlayerBarWithoutPictures, DrawsAPlainTrackAndThumb) {
  // Even with no picture files found, both pixel buffers must exist, as the drawing below reads
  // and writes them.
  ASSERT_TRUE(bar->trackBits && bar->thumbBits);
  bar->SetFrames(4, 1.0f);
  bar->DrawSlider(3);
  auto* track = static_cast<const uint32_t*>(bar->trackBits);
  // The track's picture begins at window x 78, so subtracting 78 turns a window x into a column of
  // the picture. Its rows are 253 pixels long, hence the index y * 253 + x.
  int thumbLeft = bar->thumbX - 78;
  EXPECT_EQ(track[2 * 253 + thumbLeft + 3] & 0xffffff, 0xc9cdc6u);
  EXPECT_EQ(track[2 * 253 + 2] & 0xffffff, 0x3a3f49u);
  // This is the same colour as 0xc9cdc6 above with its outer bytes swapped: picture memory has
  // blue in the lowest byte, while a COLORREF has red there.
  EXPECT_EQ(PlatformGetWindowPixel(bar->GetHWND(), bar->thumbX + 3, 11) & 0xffffff, 0xc6cdc9u);
  PlatformWriteWindowPng(bar->GetHWND(), TRUE, (std::string(LUMORA_APP_DIR) + "/../tests/player_bar_plain.png").c_str());
}

}  // namespace
