// Sequences stepping on their picture windows' timers under the test clock.
#include "child_test_base.h"

namespace {

using namespace child_test;

class ChildSequence : public ChildTest {
 protected:
  static void Tick(int periods = 1) {
    for (int i = 0; i < periods; ++i) {
      AdvanceClock(100);
      Pump();
    }
  }
  static int Frame(const ChildContent& content, int i) { return content.Child(i).ringNext; }
};

TEST_F(ChildSequence, LoopingSequenceRunsFromLoading) {
  ChildContent content;
  Load(content);
  EXPECT_EQ(content.GetSeqState(kLoop), 1);
  int start = Frame(content, kLoop);
  for (int step = 1; step <= 5; ++step) {
    Tick();
    EXPECT_EQ(Frame(content, kLoop), (start + step) % 4);
    EXPECT_EQ(Look(content, kLoop), CellOf(content, kLoop, (start + step) % 4));
  }
  EXPECT_EQ(content.SeqStop(kLoop), 1);
  EXPECT_EQ(content.GetSeqState(kLoop), 0);
  int stopped = Frame(content, kLoop);
  Tick(3);
  EXPECT_EQ(Frame(content, kLoop), stopped);
  EXPECT_EQ(content.SeqStep(kLoop), 1);
  EXPECT_EQ(Frame(content, kLoop), (stopped + 1) % 4);
  EXPECT_EQ(content.SeqFrame(kLoop, 4), 1);  // frame == frames: nothing
  EXPECT_EQ(Frame(content, kLoop), (stopped + 1) % 4);
  EXPECT_EQ(content.SeqFrame(kLoop, 0), 1);
  EXPECT_EQ(Look(content, kLoop), CellOf(content, kLoop, 0));
  // A longer time base from now on: one step per 300 ms.
  content.SetTimeBase(300);
  EXPECT_EQ(content.SeqStart(kLoop), 1);
  Tick(2);
  EXPECT_EQ(Frame(content, kLoop), 0);
  Tick();
  EXPECT_EQ(Frame(content, kLoop), 1);
}

TEST_F(ChildSequence, HoverSequenceCyclesWhileHovered) {
  ChildContent content;
  Load(content);
  EXPECT_EQ(content.GetSeqState(kHoverSeq), 0);
  MoveTo(At(content, kHoverSeq));
  EXPECT_EQ(content.GetSeqState(kHoverSeq), 1);
  EXPECT_EQ(Look(content, kHoverSeq), CellOf(content, kHoverSeq, 1));
  const int frames[] = {2, 3, 0, 1};
  for (int frame : frames) {
    Tick();
    EXPECT_EQ(Frame(content, kHoverSeq), frame);
    EXPECT_EQ(Look(content, kHoverSeq), CellOf(content, kHoverSeq, frame));
  }
  SendMessage(content.Child(kHoverSeq).hitWnd, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(Frame(content, kHoverSeq), 0);
  EXPECT_EQ(content.GetSeqState(kHoverSeq), 0);
  Tick(2);
  EXPECT_EQ(Frame(content, kHoverSeq), 0);
  EXPECT_TRUE(content.Logged("MoveOut 13"));
}

TEST_F(ChildSequence, LeaveSequencePlaysItsTailOnceAndHides) {
  ChildContent content;
  Load(content);
  MoveTo(At(content, kLeaveSeq));
  EXPECT_EQ(Look(content, kLeaveSeq), CellOf(content, kLeaveSeq, 1));
  SendMessage(content.Child(kLeaveSeq).hitWnd, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(content.GetSeqState(kLeaveSeq), 1);
  for (int frame : {2, 3, 4}) {
    Tick();
    EXPECT_EQ(Look(content, kLeaveSeq), CellOf(content, kLeaveSeq, frame)) << frame;
  }
  Tick();
  EXPECT_EQ(Look(content, kLeaveSeq), CLR_INVALID);
  EXPECT_EQ(content.GetSeqState(kLeaveSeq), 0);
  // The tail ends the leave without ChildMoveOut.
  EXPECT_FALSE(content.Logged("MoveOut 14"));
}

TEST_F(ChildSequence, LeaveSequenceTurnsOnThroughARoleTwoPicture) {
  ChildContent content;
  Load(content, {
                    {"OK", {4, 4, 8, 8}, {4, 4, 8, 8}, 0, 0, 0},
                    {"~lv", {20, 4, 8, 8}, {20, 4, 8, 8}, 72, 0, 5},
                    {"_$01", {0, 0, 0, 0}, {40, 4, 8, 8}, 8, 0, 2},
                });
  MoveTo(At(content, 1));
  Button(true);
  Button(false);
  int on = 0;
  content.GetChildButtonState(1, &on);
  EXPECT_EQ(on, 1);
  // Being on, it plays no tail when left.
  SendMessage(content.Child(1).hitWnd, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(content.GetSeqState(1), 0);
  EXPECT_TRUE(content.Logged("MoveOut 1"));
}

TEST_F(ChildSequence, SequenceOperationsCheckTheKind) {
  ChildContent content;
  Load(content);
  EXPECT_EQ(content.SeqSetFrame(kHoverSeq, 9), 0);
  EXPECT_EQ(content.Child(kHoverSeq).frames, 4);
  EXPECT_EQ(content.SeqSetFrame(kLoop, 2), 1);
  EXPECT_EQ(content.Child(kLoop).frames, 2);
  for (int index : {int(kOk), -1, int(kCount)}) {
    EXPECT_EQ(content.SeqStart(index), 0);
    EXPECT_EQ(content.SeqStep(index), 0);
    EXPECT_EQ(content.SeqStop(index), 0);
    EXPECT_EQ(content.SeqFrame(index, 0), 0);
    EXPECT_EQ(content.GetSeqState(index), 0);
  }
}

}  // namespace
