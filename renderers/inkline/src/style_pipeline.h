// The style pipeline of a render: the frame prepared, the passes of the style's family run,
// then the axis coordinates, the anti-alias finish and the present call.
#pragma once

#include "renderer_common/px_records.h"

inline constexpr int kSketchToonStyle = 17;

// Styles drawn only as strokes and marks: their depth read-back is a block of 0xFF and their
// mask merge clears the covered bits.
bool IsStrokeOnlyStyle(int style);

// 1 rendered; 0 for a style outside 0..18, a style whose passes are not all available (named
// in a message), or a frame that could not be made. Sizes and the scene's viewport always
// come back as they went in.
int RunStylePipeline(PX_SCENE& scene);
