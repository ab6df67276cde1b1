#include "axes.h"

#include <cmath>

#include "renderer_common/param_value.h"

namespace engine {

void ComputeAxes(const View& view, const Vec3& origin, int32_t points[8]) {
  for (int i = 0; i < 8; ++i) points[i] = 0;
  double ox, oy;
  if (!ProjectToCanvas(view, origin, ox, oy)) return;
  const Vec3 axes[3] = {{0.25, 0, 0}, {0, 0.25, 0}, {0, 0, 0.25}};
  double vx[3] = {}, vy[3] = {}, longest = 0;
  for (int k = 0; k < 3; ++k) {
    double x, y;
    if (ProjectToCanvas(view, origin + axes[k], x, y)) {
      vx[k] = x - ox;
      vy[k] = y - oy;
    }
    longest = std::fmax(longest, std::hypot(vx[k], vy[k]));
  }
  const double scale = longest < 1e-6 ? 0.0 : (view.canvasWidth / 4.0) / longest;
  for (int k = 0; k < 3; ++k) {
    points[2 * k] = TruncToInt(ox + scale * vx[k]);
    points[2 * k + 1] = TruncToInt(oy + scale * vy[k]);
  }
  points[6] = TruncToInt(ox);
  points[7] = TruncToInt(oy);
}

}  // namespace engine
