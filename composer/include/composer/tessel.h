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

// What a composition makes of the clip table:
// - clip k gives its frames first..last of iClipRange[k] (1-based, first in the low 16 bits),
//   each shown for iClipDelay[k] hundredths of a second;
// - after clip k (not the last) comes a cut (iTransKind 2, or anything but 1), or a dissolve
//   (iTransKind 1) of d = iDissolveLen[k] frames: frame j (0-based) of it is
//   (1 - w) x A + w x B with w = (j + 1) / (d + 1), A the j-th of clip k's last d frames, B
//   the j-th of clip k+1's first d frames, each shown for iTransDelay[k]. d is capped so no
//   clip frame is used twice: by the frames clip k has left after its previous dissolve and
//   by the length of clip k+1;
// - the result holds sum(lengths) - sum(d) frames of the clips' common size.
// Modes (iFlags): COMPOSER_PROBE fills iClipFrames[iClipCount - 1] with the frame count of
// that clip's file and returns null; COMPOSER_PLAY returns the whole list, calling the
// progress callback with each frame and with null once only when the composition ran to its
// end (IPComposerBreak(1) from the callback ends it: the frames made so far are returned,
// without the final null); COMPOSER_ONE_FRAME returns frame iFrame (1-based) alone, or null
// past the end; COMPOSER_WRITE writes szOutPath as a GIF whatever its extension, with the
// frames' delays, looping forever with COMPOSER_LOOP and played once without, through a
// temporary name in the same folder renamed over the path (a failed write leaves any old
// file as it was), and returns null. Clip files are read through the platform's paths;
// optimised GIF clips are taken as whole frames.
// Errors (IPComposerGetLastError), and the studio texts 5172 to 5177 that tell them:
enum : int {
  COMPOSER_ERROR_TABLE = 1,      // no clips, more than 256, or a clip without a path
  COMPOSER_ERROR_CLIP = 2,       // a clip file cannot be read as pictures
  COMPOSER_ERROR_SIZE = 3,       // the clips are not all of one size
  COMPOSER_ERROR_RANGE = 4,      // a frame range outside its clip's frames
  COMPOSER_ERROR_TOO_LARGE = 5,  // the result beyond kComposerMaxResultBytes of pixels
  COMPOSER_ERROR_WRITE = 6,      // the result file cannot be written
};
// Bound of a result: frames x width x height x 4 bytes.
inline constexpr long long kComposerMaxResultBytes = 256ll << 20;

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
