// A track's value at a frame of its file: by step, linearly or by Catmull-Rom between the
// keys around it, held at the first key before it and at the last after it.
#pragma once

#include "matrix.h"
#include "model.h"

namespace engine {

// The track's `components` values at `frame` (the rest of `out` zero).
void EvaluateTrack(const ModelTrack& track, double frame, double out[4]);

// A rotation track (degrees about x, then y, then z) as a matrix: linear keys turn along the
// shorter arc between the key orientations (slerp); Catmull-Rom blends the angles.
Mat4 EvaluateRotation(const ModelTrack& track, double frame);

}  // namespace engine
