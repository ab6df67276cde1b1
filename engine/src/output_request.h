// What an output request asks for and where its frames come from: a single still, a range
// from the studio's frame cache or rendered here, the animated preview, an estimate.
#pragma once

#include <cstdint>
#include <functional>

#include "records/image_desc.h"

namespace engine {

// True when the record asks for a file.
bool WantsOutput(const ImageDesc& desc);

// Renders engine frame e into the canvas; false when the render failed.
using FrameRenderer = std::function<bool(int engineFrame)>;

struct PreparedModel;

struct OutputJob {
  const ImageDesc* desc = nullptr;
  uint8_t* canvas = nullptr;  // iWidth x iHeight BGRA, holding frame iCurrentFrame
  int playerFrames = 0;       // N_p of the record's animation source
  const PreparedModel* model = nullptr;  // the model drawn, for the scene file
  FrameRenderer render;
};

// Writes what the record asks for; the canvas ends holding the last frame used. `written`
// gets the bytes of every file written. False when anything asked for was not written.
bool ProduceOutput(const OutputJob& job, long& written);

// Engine frame of output frame k of `frameCount` (same sampling as the studio's cache).
int OutputEngineFrame(int k, int playerFrames, int frameCount);

}  // namespace engine
