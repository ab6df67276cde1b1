// Tessel, the image composer: turns the clip table of a ComposerDesc into frames or a result
// file, with cuts and dissolves. All four functions run on the UI thread.
#pragma once

#include "records/image_desc.h"

namespace imaging {
struct Image;
}

// Bits of ComposerDesc::iFlags; the caller sets one for a call and clears it afterwards.
enum : int32_t {
  COMPOSER_WRITE = 0x1,     // write the result file named by szOutPath
  COMPOSER_PROBE = 0x2,     // fill the frame count of the clip just appended
  COMPOSER_PLAY = 0x4,      // compose every frame for playback
  COMPOSER_LOOP = 0x8,      // the composer page's loop switch, carried along
  COMPOSER_ONE_FRAME = 0x10,  // compose frame iFrame (1-based) alone
};

// Receives each frame produced, then null once at the end; returns the frames seen so far
// (1 for the final null).
typedef int (*ComposerProgressCallback)(imaging::Image* frame);

extern "C" {
// The composed frames as an image list (chained by their next frame), or null. In write
// mode the file is written and the result is not used; in one-frame mode null means there
// is no such frame; in play mode null is a failure told by IPComposerGetLastError.
imaging::Image* IPComposer(ComposerDesc* desc);
// 0 before every new composition; 1 stops the one in progress.
void IPComposerBreak(int stop);
// The error of the last call: 0 none, 1 to 6 the composer's own errors; only the low byte
// counts.
int IPComposerGetLastError(void);
// The callback of the next compositions, or null for none.
void IPComposerSetProgressCallback(ComposerProgressCallback callback);
}
