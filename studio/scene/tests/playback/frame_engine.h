// An engine stand-in for playback and output tests: each render fills the buffer with a
// colour made from the frame it was asked for, so a shown picture tells which frame it is.
#pragma once

#include <cstdint>
#include <vector>

namespace frame_engine {

struct Render {
  int frame;
  int renderFlags;
  int outputFlags;
  int inRangeFrames;  // in-range table entries that are 1, when the record names one
};
std::vector<Render>& Renders();
// The first byte of every pixel of frame f (pOutBuffer); pOutBuffer2 gets its complement.
inline uint8_t Mark(int frame) { return static_cast<uint8_t>(7 + 13 * frame); }

// A fresh scene of w x h with an animation of `frames` output frames over `playerFrames`
// player frames, rendered in full, no main window, an empty cache and no renders seen.
void StartAnimatedScene(int w, int h, int frames, int playerFrames);

}  // namespace frame_engine
