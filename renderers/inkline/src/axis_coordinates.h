// The screen ends of the three model axes for "GetAxisCoord".
#pragma once

#include "vq/vq_records.h"

// Replaces AxisCoordinates (axis lengths in words 0, 2 and 4) with the output-image pixels of
// the X, Y and Z ends and the origin, the longest axis scaled to a quarter of the viewport
// width. `width` x `height` is the viewport copy, divided by `factor` for the output image.
void ComputeAxisCoordinates(const VQ_CAMERA& camera, int width, int height, int factor);
