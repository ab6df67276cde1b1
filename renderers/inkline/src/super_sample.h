// Anti-aliasing by super-sampling: the kit, the camera viewport and the clip size enlarged by
// the factor f for the render, and the frame filtered down to the image size after it.
#pragma once

#include "vq/vq_records.h"

// What a render needs to put the sizes back whatever happens in between.
struct SuperSampleState {
  bool enlarged = false;  // the kit and sizes were multiplied
  int factor = 1;
  int width = 0, height = 0;          // W x H before the render
  int clipWidth = 0, clipHeight = 0;  // before the render
  int blur = 0;                       // the render's soft-shadow radius
};

// Enlarges kit, viewport (scene and copy) and clip with anti-aliasing on; sets the clip again
// without. False when the enlarged kit cannot start: the kit is then back at W x H and
// nothing stays multiplied.
bool SuperSampleBegin(VQ_CAMERA& camera, SuperSampleState& state);

// With anti-aliasing on: keeps the samples in the colour and depth frames, restarts the kit
// at W x H holding the box-filtered colour and the block-top-left depths, and divides the
// sizes and the scene viewport back. False when the restart fails (the sizes are restored
// all the same).
bool SuperSampleEnd(VQ_CAMERA& camera, const SuperSampleState& state);
