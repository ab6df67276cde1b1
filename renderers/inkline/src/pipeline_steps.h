// The pass sequence of each style family, as one table of steps.
#pragma once

#include "renderer_common/px_records.h"
#include "style_passes.h"

// What the steps of one render share.
struct PipelineFrame {
  PX_SCENE& scene;
  int style;
  int blur;  // soft-shadow radius of this render
  bool backgroundInUse;
};

// The first pass the style's sequence needs that is not available; false when all are.
bool MissingPass(int style, Pass* missing);
// Runs the style's sequence; false when a step failed (reported by the step).
bool RunStyleSteps(PipelineFrame& frame);
