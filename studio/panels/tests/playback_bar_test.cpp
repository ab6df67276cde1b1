// Playback driving the real player bar: availability, frame counts, Escape and the reset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "frame_engine.h"
#include "owner_window.h"
#include "panels/frame_player_bar.h"
#include "platform/testing.h"
#include "platform/windowing.h"
#include "scene/frame_cache.h"
#include "scene/playback.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "shell/shell_globals.h"
#include "testsupport/headless_session.h"

namespace {

using bar_test::CommandIds;

// Each test gets a new owner window, a new bar and a new animated scene. The owner only records
// commands and carries none of them out, so the tests set or call the playback state themselves.
class PlaybackBar : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseHeadlessSession();
    owner = bar_test::MakeOwner();
    ASSERT_TRUE(owner);
    g_pPlayerBar = new CFramePlayerBar;
    ASSERT_TRUE(g_pPlayerBar->Create(owner, 0, 0, (std::string(LUMORA_APP_DIR) + "/CntData").c_str(), "Mpp.cnt"));
    frame_engine::StartAnimatedScene(64, 64, 10, 30);
    m_oImageDesc.oAnmDesc.iFrameRate = 10;
    g_playing = 0;
    // Comes last, so that commands left from an earlier test or sent during the setup don't count.
    bar_test::Commands().clear();
  }
  // The bar is closed and its global pointer cleared while the owner window still exists.
  void TearDown() override {
    FreeFrameCache();
    g_pPlayerBar->Close();
    delete g_pPlayerBar;
    g_pPlayerBar = nullptr;
    DestroyWindow(owner);
  }
  bool PlayEnabled() {
    return IsWindowEnabled(g_pPlayerBar->GetChildResponseHWND(g_pPlayerBar->Child(CFramePlayerBar::PLAY)));
  }

  HWND owner = nullptr;
};

TEST_F(PlaybackBar, AnImageWiderThan256DisablesPlayAndPausesARunningPlayback) {
  ClickPlayerButton("Play");
  // Set by hand, because the recording owner does not act on the PLAYER_PLAY it just got.
  g_playing = 1;
  m_oImageDesc.oSceneDesc.iWidth = 257;
  UpdatePlayerAvailability();
  EXPECT_FALSE(PlayEnabled());
  EXPECT_EQ(g_pPlayerBar->playEnabled, 0);
  EXPECT_EQ(CommandIds(), (std::vector<int>{PLAYER_PLAY, PLAYER_PAUSE}));
  // At width 257 showing a frame must leave the cache empty; 256 is the widest size that still
  // enables Play.
  ShowFrame(1, 1);
  EXPECT_EQ(CachedFrameCount(), 0);
  m_oImageDesc.oSceneDesc.iWidth = 256;
  UpdatePlayerAvailability();
  EXPECT_TRUE(PlayEnabled());
}

TEST_F(PlaybackBar, PositionsAreTheOutputFramesAndAtLeastOne) {
  UpdatePlayerFrames();
  EXPECT_FLOAT_EQ(g_pPlayerBar->positions, 10);
  // The ratio is 30 divided by the positions: 30 / 10 = 3 here, and 30 / 1 = 30 once a frame count
  // of 0 is raised to one position.
  EXPECT_FLOAT_EQ(g_pPlayerBar->ratio, 3);
  m_oImageDesc.oAnmDesc.iFrameCount = 0;  // as a damaged file may say
  UpdatePlayerFrames();
  EXPECT_FLOAT_EQ(g_pPlayerBar->positions, 1);
  EXPECT_FLOAT_EQ(g_pPlayerBar->ratio, 30);
  EXPECT_STREQ(g_pPlayerBar->totalText, "1");
}

TEST_F(PlaybackBar, StartAndStopSetTheTimer) {
  StartPlayback();
  EXPECT_EQ(g_playerActive, 1);
  // Milliseconds per frame: 1000 / 10 frames per second = 100.
  EXPECT_EQ(g_pPlayerBar->interval, 100);
  EXPECT_NE(g_pPlayerBar->timerId, 0);
  // A frame other than 0, so that the rewind by StopPlayback shows.
  m_oImageDesc.oAnmDesc.iCurrentFrame = 6;
  StopPlayback();
  EXPECT_EQ(g_pPlayerBar->timerId, 0);
  EXPECT_EQ(g_playing, 0);
  // Stopping leaves the player active; StopAndReset is what clears this flag.
  EXPECT_EQ(g_playerActive, 1);
  EXPECT_EQ(m_oImageDesc.oAnmDesc.iCurrentFrame, 0);
}

TEST_F(PlaybackBar, HoldingEscapeWhileFramesAreShownStopsThePlayer) {
  ClickPlayerButton("Play");
  // The key has to be down during the ShowFrame call, which is where the stop is sent; it is
  // released afterwards so that later tests don't see it held.
  PlatformInjectKey(VK_ESCAPE, TRUE);
  ShowFrame(2, 1);
  PlatformInjectKey(VK_ESCAPE, FALSE);
  EXPECT_EQ(CommandIds(), (std::vector<int>{PLAYER_PLAY, PLAYER_STOP}));
  EXPECT_EQ(g_pPlayerBar->playing, 0);
}

TEST_F(PlaybackBar, StopAndResetEndsTheAnimation) {
  g_playerActive = 1;
  m_oImageDesc.oAnmDesc.iCurrentFrame = 4;
  // The shift binds tighter than the or, so this is 3 in the low word and 7 in the high word,
  // 0x00070003. Any nonzero range would do to show the reset to 0.
  m_oImageDesc.oOutputDesc.iFrameRange = 3 | 7 << 16;
  StopAndReset();
  EXPECT_STREQ(m_oImageDesc.oAnmDesc.szAnimPath, "");
  EXPECT_EQ(m_oImageDesc.oAnmDesc.iFrameCount, 1);
  EXPECT_EQ(m_oImageDesc.oAnmDesc.iCurrentFrame, 0);
  EXPECT_EQ(m_oImageDesc.oOutputDesc.iFrameRange, 0);
  EXPECT_EQ(g_playerActive, 0);
  EXPECT_EQ(CommandIds(), std::vector<int>{PLAYER_STOP});
}

}  // namespace
