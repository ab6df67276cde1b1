// Playing the composer's selected clip (mode 1) or its whole composition (mode 2) in the
// composer page's preview, on two 10 ms thread timers.
#pragma once

#include "platform/windowing.h"

namespace imaging {
struct Image;
}

// Where frames go: the composer page sets these while it exists.
struct ComposerView {
  void (*show)(imaging::Image* frame) = nullptr;  // shows a frame in the preview
  void (*playEnded)() = nullptr;                   // a clip played to its end: Play may be pressed again
  HWND window = nullptr;                           // its messages are dispatched while composing
};
extern ComposerView g_composerView;

extern int g_composerMode;               // 1 the selected clip, 2 the composition
extern imaging::Image* g_composedImages;  // the last composition for playback
extern imaging::Image* g_clipImages;      // the frames of the clip played in mode 1
extern int g_composeFrame;  // 1-based composition frame shown last
extern int g_resumeFrame;   // composition frames below it are passed over unseen
extern int g_composeDone;   // the last composition ran to its end
extern int g_playLoop;
extern int g_stopRequest, g_pauseRequest;
extern int g_clipFrame;  // 1-based frame of the clip's range shown (mode 1)
extern int g_playClip;   // 0-based clip in g_clipImages

void RunComposer(int mode, int clip);
void PauseComposer(int mode);
void ComposerStop(int mode);
void ComposerNextFrame(int mode, int clip);
void ComposerPrevFrame(int mode, int clip);
void SetComposerLoop(int on);
void FreeComposerImages();
// Reads clip `clip` (1-based) into g_clipImages and returns its frame g_clipFrame of the
// clip's range (never past the file's frames), or null.
imaging::Image* LoadClipFrames(int clip);
// Resets the playback state for a new dialog (timers killed, lists freed).
void ResetComposerPlayback();
// Whether the result or the clip timer runs (for the page and tests).
bool ComposerResultTimerRuns();
bool ComposerClipTimerRuns();
