// The mouse-leave tracking thread: leaves reported when the pointer moves to another child, to
// no child, or when another window covers the child; the thread's life follows the objects.
#include <platform/sync.h>

#include "child_test_base.h"

namespace {

using namespace child_test;

class ChildTracking : public ChildTest {
 protected:
  // One polling period of the thread passes; what it posted is handled.
  static void PollPeriod() {
    AdvanceClock(100);
    Pump();
  }
};

TEST_F(ChildTracking, StraightOntoAnotherChildLeavesTheFirstAtOnce) {
  ChildContent content;
  Load(content);
  MoveTo(At(content, kRadioA));
  EXPECT_EQ(ChildContent::Tracked(), content.Child(kRadioA).hitWnd);
  PlatformInjectMouseMove(At(content, kRadioB).x, At(content, kRadioB).y);
  // The leave is posted while B is entered and arrives with the same pump, not a poll later.
  Pump();
  const std::vector<std::string> expected = {"MoveIn 2", "MoveIn 3", "MoveOut 2"};
  EXPECT_EQ(content.log, expected);
  EXPECT_EQ(content.Child(kRadioA).state, 0);
  EXPECT_EQ(ChildContent::Tracked(), content.Child(kRadioB).hitWnd);
}

TEST_F(ChildTracking, LeavingForBareFaceIsSeenByTheThread) {
  ChildContent content;
  Load(content);
  MoveTo(At(content, kOk));
  EXPECT_EQ(Look(content, kOk), CellOf(content, kOk, 0));
  MoveTo({90, 90});
  AdvanceClock(99);
  Pump();
  EXPECT_FALSE(content.Logged("MoveOut 0")) << "a poll before its period has passed";
  AdvanceClock(1);
  Pump();
  EXPECT_TRUE(content.Logged("MoveOut 0"));
  EXPECT_EQ(content.Child(kOk).state, 0);
  EXPECT_EQ(Look(content, kOk), CLR_INVALID);
  EXPECT_EQ(ChildContent::Tracked(), nullptr);
}

TEST_F(ChildTracking, CoveredChildCountsAsLeft) {
  ChildContent content;
  Load(content);
  MoveTo(At(content, kFace));
  HWND cover = CreateWindowEx(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, 130, 0, 30, 30, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(cover, nullptr);
  PollPeriod();
  EXPECT_TRUE(content.Logged("MoveOut 15"));
  DestroyWindow(cover);
}

TEST_F(ChildTracking, DestroyedWatchedWindowIsNotPosted) {
  ChildContent content;
  Load(content);
  MoveTo(At(content, kOk));
  HWND watched = content.Child(kOk).hitWnd;
  DestroyWindow(watched);
  MoveTo(At(content, kToggle));
  EXPECT_EQ(ChildContent::Tracked(), content.Child(kToggle).hitWnd);
  EXPECT_FALSE(content.Logged("MoveOut 0"));
}

TEST_F(ChildTracking, ThreadLivesFromFirstObjectToLast) {
  ASSERT_EQ(ChildContent::Objects(), 0);
  EXPECT_EQ(ChildContent::Thread(), nullptr);
  HANDLE first;
  {
    ChildContent a;
    first = ChildContent::Thread();
    ASSERT_NE(first, nullptr);
    {
      ChildContent b;
      EXPECT_EQ(ChildContent::Thread(), first);
      EXPECT_EQ(ChildContent::Objects(), 2);
    }
    EXPECT_EQ(ChildContent::Thread(), first);
    Load(a);
    MoveTo(At(a, kOk));
    EXPECT_NE(ChildContent::Tracked(), nullptr);
  }
  EXPECT_EQ(ChildContent::Thread(), nullptr);
  EXPECT_EQ(ChildContent::Tracked(), nullptr);
  ChildContent again;
  EXPECT_NE(ChildContent::Thread(), nullptr);
}

}  // namespace
