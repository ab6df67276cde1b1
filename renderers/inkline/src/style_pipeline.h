// The style dispatch of a render: each of the 19 styles runs the passes of its family.
#pragma once

#include "renderer_common/px_records.h"

inline constexpr int kSketchToonStyle = 17;

// Styles drawn only as strokes and marks: their depth read-back is a block of 0xFF and their
// mask merge clears the covered bits.
bool IsStrokeOnlyStyle(int style);

// 1 rendered; 0 for a style outside 0..18 or one whose passes are not available.
int RunStylePipeline(PX_SCENE& scene);
