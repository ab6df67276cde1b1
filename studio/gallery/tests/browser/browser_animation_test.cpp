// Animated thumbnails on the Animation page, on the test clock.
#include "browser_fixture.h"

namespace {

class AnimationTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    PlatformUseTestClock(TRUE);
  }
  void TearDown() override {
    BrowserTest::TearDown();
    PlatformUseTestClock(FALSE);
  }
  void Tick() {
    PlatformAdvanceTestClock(100);
    Pump();
  }
};

TEST_F(AnimationTest, EveryShownSlotPlaysItsFramesAtTheTimer) {
  MakeGallery(6, {{"Moves", 0, Entries(2, "a", "animation")}});
  WriteThumbnail("system\\animation\\a1.gif", 50, 50, {0xFF0000, 0x00FF00, 0x0000FF});
  WriteThumbnail("system\\animation\\a2.gif", 80, 40, {0x101010, 0xE0E0E0});
  Bind(6, 1, 0);
  ASSERT_EQ(browser->IsAnimationTimerOn(), 1);
  EXPECT_EQ(browser->SlotPixel(4, 25, 25), 0xFF0000u);
  EXPECT_EQ(browser->SlotSize(5).cx, kThumbnailSize) << "zoomed to the thumbnail size";
  EXPECT_EQ(browser->SlotSize(5).cy, kThumbnailSize);
  EXPECT_EQ(browser->SlotPixel(5, 25, 25), 0x101010u);
  const DWORD first[] = {0x00FF00, 0x0000FF, 0xFF0000, 0x00FF00};
  const DWORD second[] = {0xE0E0E0, 0x101010, 0xE0E0E0, 0x101010};
  for (int tick = 0; tick < 4; ++tick) {
    Tick();
    EXPECT_EQ(browser->SlotPixel(4, 25, 25), first[tick]) << tick;
    EXPECT_EQ(browser->SlotPixel(5, 25, 25), second[tick]) << tick;
  }
  // The list open stops the timer; closing it starts it again.
  browser->ChildClick(BC_LIST_BUTTON, "Combox2");
  EXPECT_EQ(browser->IsAnimationTimerOn(), 0);
  Tick();
  EXPECT_EQ(browser->SlotPixel(4, 25, 25), first[3]);
  browser->CloseGroupList();
  EXPECT_EQ(browser->IsAnimationTimerOn(), 1);
  Tick();
  EXPECT_EQ(browser->SlotPixel(4, 25, 25), 0x0000FFu);
}

TEST_F(AnimationTest, ThePreviewPlaysInTheSlotOfTheLowWord) {
  MakeGallery(6, {{"Moves", 0, Entries(20, "a", "animation")}});
  WriteThumbnail("preview.gif", 100, 100, {0x00FFFF, 0xFF00FF});
  Bind(6, 1, 0);
  browser->ChildClick(BC_DOWN, "DownBut");
  ASSERT_EQ(browser->GetScreen(), 1);
  // Entry 20 stands in slot code 5 of the second screen; entry + 3 would be 23, no slot.
  EXPECT_EQ(browser->LoadAnimatedThumbnail("preview.gif", (20 << 16) | 5), 1);
  Tick();
  EXPECT_EQ(browser->SlotPixel(5, 25, 25), 0x00FFFFu);
  Tick();
  EXPECT_EQ(browser->SlotPixel(5, 25, 25), 0xFF00FFu);
  browser->SetPreviewPlaying(FALSE);
  Tick();
  EXPECT_NE(browser->SlotPixel(5, 25, 25), 0x00FFFFu);
  EXPECT_EQ(browser->LoadAnimatedThumbnail("missing.gif", 5), 0);
}

}  // namespace
