/*
 * Plays single clips (mode 1) and the whole composition (mode 2), handing each picture to the
 * callbacks in g_composerView. A clip runs on a timer over its decoded frames; a composition shows
 * its frames from the progress callback while IPComposer runs, and the finished list can then loop
 * on a second timer. Both image lists are owned here, and a list's timer is stopped before the
 * list is freed. The frame counters start at 1 and outlive a pause, so that playing or stepping
 * can go on from there, while a stop sets them back.
 */
#include "publish/composer_playback.h"

#include <algorithm>

#include "composer/tessel.h"
#include "imaging/image.h"
#include "platform/dialogs.h"
#include "publish/composer_table.h"
#include "scene/busy_cursor.h"
#include "scene/image_routines.h"
#include "shell/main_frame.h"
#include "shell/messages.h"

ComposerView g_composerView;
int g_composerMode = 1;
imaging::Image* g_composedImages = nullptr;
imaging::Image* g_clipImages = nullptr;
int g_composeFrame = 1;
// Composition frames numbered below this pass without being shown or held, which is how a replay
// after a pause catches up.
int g_resumeFrame = 1;
int g_composeDone = 1;
int g_playLoop = 0;
// Left for the loop timer to act on at its next tick; a running composition is interrupted through
// IPComposerBreak instead.
int g_stopRequest = 0, g_pauseRequest = 0;
// Counts from the start of the clip's range, not of its file.
int g_clipFrame = 1;
int g_playClip = 0;

namespace {

constexpr UINT kTick = 10;
constexpr int kFirstComposerError = 5172;  // 5172..5177 tell errors 1..6
constexpr int kComposerFailed = 5179;
constexpr int kSceneCaption = 5157;

// Each timer shows a frame and then holds it for the frame's delay (in 10 ms ticks) rather
// than sleeping inside the timer, so the dialog stays responsive while a frame shows.
struct TimerState {
  UINT_PTR id = 0;
  imaging::Image* current = nullptr;  // the frame the next tick shows
  int hold = 0;                       // ticks left before the next frame
};
TimerState g_resultTimer, g_clipTimer;

// A composition dispatches the page's messages between its frames. A Play or a step taken then
// would run a second composition inside it, which takes over the progress callback and the
// break, so the first one went on unseen and its result replaced the second's, unfreed.
bool g_composing = false;

void Show(imaging::Image* frame) {
  if (g_composerView.show) g_composerView.show(frame);
}

void Kill(TimerState& timer) {
  if (timer.id) KillTimer(nullptr, timer.id);
  // Clearing the whole state also drops the frame pointer, so nothing is left pointing into a list
  // about to be freed.
  timer = TimerState{};
}

// Without a window Windows picks the timer id, which the procedures compare with their own. The
// current frame is left alone; the caller or the first tick sets it.
void Start(TimerState& timer, TIMERPROC proc) {
  if (timer.id) KillTimer(nullptr, timer.id);
  timer.id = SetTimer(nullptr, 0, kTick, proc);
  timer.hold = 0;
}

void PumpPageMessages() {
  if (!g_composerView.window) return;
  MSG msg;
  // The window filter takes messages for the page and its children only. The playback timers have
  // no window, so their ticks are not dispatched from here.
  while (PeekMessage(&msg, g_composerView.window, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// Range 0x00140005 reads as first frame 5 here and last frame 20 below, both 1-based.
int FirstFrame(int index) { return ComposerTable().iClipRange[index] & 0xffff; }
int LastFrame(int index) { return (ComposerTable().iClipRange[index] >> 16) & 0xffff; }

// The index is 0-based. A negative one gives the first frame, one past the end gives the last, and
// an empty list gives null.
imaging::Image* FrameAt(imaging::Image* list, int index) {
  imaging::Image* frame = list;
  for (int i = 0; frame && i < index; ++i) {
    imaging::Image* next = imaging::NextFrame(frame);
    if (!next) break;  // never past the file's last frame
    frame = next;
  }
  return frame;
}

// Called by IPComposer for each frame, and with null at the end, when the counters go back to the
// start for the next play.
int ComposeProgress(imaging::Image* frame) {
  if (!frame) {
    g_composeFrame = 1;
    g_resumeFrame = 1;
    g_composeDone = 1;
    DebugTrace("composition played to its end");
    return 1;
  }
  // Clicks are handled before the frame is shown, so a pause or stop can change the counters
  // tested next.
  PumpPageMessages();
  if (g_composeFrame >= g_resumeFrame) {
    DebugTrace("composer shows frame %d", g_composeFrame);
    Show(frame);
    // The frame reaches the screen when the thread next looks at its messages: before its
    // hold, not after it, or each frame would show for the delay of the one before.
    PumpPageMessages();
    // Delays count in units of 10 ms: a delay of 5 sleeps for 50 ms, and a negative one not at
    // all.
    Sleep(static_cast<DWORD>(std::max(imaging::Delay(frame), 0)) * 10);
  }
  return g_composeFrame++;
}

int PumpComposerMessages(imaging::Image*) {
  PumpPageMessages();
  return 0;
}

void CALLBACK ResultLoopTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  // A tick already queued when its timer was killed can still arrive; the id tells it from the
  // present timer.
  if (id != g_resultTimer.id) return;
  if (g_pauseRequest || g_stopRequest) {
    Kill(g_resultTimer);
    if (g_pauseRequest) g_resumeFrame = g_composeFrame;
    if (g_stopRequest) g_composeFrame = 1;
    g_pauseRequest = g_stopRequest = 0;
    return;
  }
  if (g_resultTimer.hold > 0) {
    --g_resultTimer.hold;
    return;
  }
  // No current frame means the list has run out or was just started, so the loop begins again at
  // frame 1 within this same tick.
  if (!g_resultTimer.current) {
    g_resultTimer.current = g_composedImages;
    g_composeFrame = 1;
    if (!g_resultTimer.current) return;
  }
  if (g_composeFrame >= g_resumeFrame) {
    Show(g_resultTimer.current);
    // The tick that shows the frame counts too: a delay of 10 holds for 9 ticks and the tenth
    // shows the next, 100 ms later.
    g_resultTimer.hold = std::max(imaging::Delay(g_resultTimer.current), 1) - 1;
  }
  g_resultTimer.current = imaging::NextFrame(g_resultTimer.current);
  ++g_composeFrame;
}

void CALLBACK ClipTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  if (id != g_clipTimer.id) return;
  if (!g_clipTimer.current) {
    Kill(g_clipTimer);
    g_clipFrame = 1;
    return;
  }
  if (g_clipTimer.hold > 0) {
    --g_clipTimer.hold;
    return;
  }
  Show(g_clipTimer.current);
  g_clipTimer.hold = std::max(ComposerTable().iClipDelay[g_playClip], 1) - 1;
  // With range 5 to 20 the end comes at counter 16, since 16 + 5 > 20. A file with fewer frames
  // than its range ends the clip early.
  const bool atEnd = g_clipFrame + FirstFrame(g_playClip) > LastFrame(g_playClip) ||
                     !imaging::NextFrame(g_clipTimer.current);
  if (!atEnd) {
    g_clipTimer.current = imaging::NextFrame(g_clipTimer.current);
    ++g_clipFrame;
    return;
  }
  g_clipFrame = 1;
  if (g_playLoop) {
    // A looping clip starts again at the first frame of its range.
    g_clipTimer.current = FrameAt(g_clipImages, FirstFrame(g_playClip) - 1);
  } else {
    // The timer is stopped before the callback runs, so a play started from inside it is not
    // killed afterwards.
    Kill(g_clipTimer);
    if (g_composerView.playEnded) g_composerView.playEnded();
  }
}

// Before the composed list is freed nothing may refer to it any more.
void DropComposedImages() {
  Kill(g_resultTimer);
  FreeImage(g_composedImages);
  g_composedImages = nullptr;
}

void DropClipImages() {
  Kill(g_clipTimer);
  FreeImage(g_clipImages);
  g_clipImages = nullptr;
}

// One composition frame alone (one-frame mode), shown and freed; false past the end.
bool ShowOneFrame(int frameNumber) {
  ComposerDesc& desc = ComposerTable();
  desc.iFrame = frameNumber;
  desc.iFlags |= COMPOSER_ONE_FRAME;
  // This callback only keeps the page responsive. ComposeProgress would show and count the frame a
  // second time.
  IPComposerSetProgressCallback(PumpComposerMessages);
  imaging::Image* frame = IPComposer(&desc);
  desc.iFlags &= ~COMPOSER_ONE_FRAME;
  IPComposerSetProgressCallback(nullptr);
  if (!frame) return false;
  Show(frame);
  FreeImage(frame);
  return true;
}

}  // namespace

// Reads the file anew on each call and stops clip playback first. The frame returned belongs to
// g_clipImages and is gone after the next load.
imaging::Image* LoadClipFrames(int clip) {
  DropClipImages();
  const int index = clip - 1;
  if (index < 0 || index >= std::min(ComposerTable().iClipCount, ComposerDesc::kMaxClips)) return nullptr;
  imaging::Image* read = imaging::ReadImage(ComposerClipPath(index));
  if (read) {
    // Coalescing turns partial animation frames into whole pictures, so that any one can be shown
    // by itself.
    g_clipImages = imaging::CoalesceFrames(read);
    FreeImage(read);
  }
  g_playClip = index;
  if (!g_clipImages) return nullptr;
  // With a range starting at 5 and g_clipFrame at 3 the index is 6, the seventh frame of the file.
  return FrameAt(g_clipImages, FirstFrame(index) - 1 + g_clipFrame - 1);
}

void RunComposer(int mode, int clip) {
  if (mode == 2) {
    if (g_composing) {
      DebugTrace("composer busy: play refused while a composition runs");
      return;
    }
    g_composeFrame = 1;
    IPComposerBreak(0);
    // The former result must go first, as the pointer is overwritten below.
    DropComposedImages();
    ComposerDesc& desc = ComposerTable();
    {
      BusyCursor busy;
      desc.iFlags |= COMPOSER_PLAY;
      IPComposerSetProgressCallback(ComposeProgress);
      g_composing = true;
      g_composedImages = IPComposer(&desc);
      g_composing = false;
      desc.iFlags &= ~COMPOSER_PLAY;
    }
    if (!g_composedImages) {
      const int error = IPComposerGetLastError() & 0xff;
      // Errors 1 to 6 have texts of their own, so error 3 shows 5174; any other value shows the
      // general failure text.
      const int text = error >= 1 && error <= 6 ? kFirstComposerError + error - 1 : kComposerFailed;
      ShowResMessage(g_pMainFrame ? g_pMainFrame->GetHWND() : nullptr, text, kSceneCaption, MB_OK);
    }
    IPComposerSetProgressCallback(nullptr);
    // Looping needs a finished list and g_composeDone, which PauseComposer clears.
    if (g_composeDone && g_playLoop && g_composedImages) {
      if (g_stopRequest) {
        g_stopRequest = 0;
        g_resumeFrame = 1;
      }
      if (g_pauseRequest) {
        g_pauseRequest = 0;
        g_resumeFrame = g_composeFrame;
      }
      Start(g_resultTimer, ResultLoopTimerProc);
    }
  } else if (mode == 1 && clip != -1) {
    imaging::Image* frame = LoadClipFrames(clip);
    if (!frame) return;
    Start(g_clipTimer, ClipTimerProc);
    // Setting the frame after Start is early enough: ticks arrive only once messages are
    // dispatched again.
    g_clipTimer.current = frame;
  }
}

void PauseComposer(int mode) {
  if (mode == 1) {
    // g_clipFrame is kept, so the next RunComposer goes on from this frame.
    Kill(g_clipTimer);
  } else if (mode == 2) {
    g_pauseRequest = 1;
    IPComposerBreak(1);
    g_resumeFrame = g_composeFrame;
    g_composeDone = 0;
    DebugTrace("composer paused at frame %d", g_resumeFrame);
  }
}

void ComposerStop(int mode) {
  if (mode == 1) {
    if (g_clipImages) Show(FrameAt(g_clipImages, FirstFrame(g_playClip) - 1));
    Kill(g_clipTimer);
    g_clipFrame = 1;
  } else if (mode == 2) {
    g_stopRequest = 1;
    IPComposerBreak(1);
    if (g_composedImages) Show(g_composedImages);
    if (g_composeDone) Kill(g_resultTimer);
    g_composeFrame = 1;
    g_resumeFrame = 1;
    g_composeDone = 1;
    g_resultTimer.current = nullptr;
  }
}

void ComposerNextFrame(int mode, int clip) {
  if (mode == 1) {
    const int index = clip - 1;
    if (index < 0 || index >= ComposerDesc::kMaxClips) return;
    // The same test as the clip timer's: with range 5 to 20 the counter stops at 16.
    if (g_clipFrame + FirstFrame(index) <= LastFrame(index)) {
      ++g_clipFrame;
      if (imaging::Image* frame = LoadClipFrames(clip)) Show(frame);
    }
  } else if (mode == 2 && !g_composing) {
    // The counter moves only when a frame came back, so stepping past the end stays on the last
    // one.
    if (ShowOneFrame(g_composeFrame + 1)) ++g_composeFrame;
    g_resumeFrame = g_composeFrame;
  }
}

void ComposerPrevFrame(int mode, int clip) {
  if (mode == 1) {
    if (g_clipFrame <= 1) return;
    --g_clipFrame;
    if (imaging::Image* frame = LoadClipFrames(clip)) Show(frame);
  } else if (mode == 2 && !g_composing) {
    if (g_composeFrame <= 1) return;
    if (ShowOneFrame(g_composeFrame - 1)) --g_composeFrame;
    g_resumeFrame = g_composeFrame;
  }
}

void SetComposerLoop(int on) { g_playLoop = on; }

void FreeComposerImages() {
  DropComposedImages();
  DropClipImages();
}

// The loop setting and the view callbacks keep their values.
void ResetComposerPlayback() {
  FreeComposerImages();
  g_composerMode = 1;
  g_composeFrame = g_resumeFrame = 1;
  g_composeDone = 1;
  g_stopRequest = g_pauseRequest = 0;
  g_clipFrame = 1;
  g_playClip = 0;
}

bool ComposerResultTimerRuns() { return g_resultTimer.id != 0; }
bool ComposerClipTimerRuns() { return g_clipTimer.id != 0; }
