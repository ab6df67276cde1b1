// The axis cross the view draws: origin and the ends of the three world axes in canvas
// pixels, the longest a quarter of the canvas width.
#pragma once

#include <cstdint>

#include "camera.h"

namespace engine {

void ComputeAxes(const View& view, const Vec3& origin, int32_t points[8]);

}  // namespace engine
