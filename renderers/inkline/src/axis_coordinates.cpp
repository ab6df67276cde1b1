#include "axis_coordinates.h"

#include <cmath>

#include "inkline_params.h"
#include "renderer_common/param_value.h"
#include "vq/vq.h"

namespace {
constexpr int kProjectWithKitMatrices = VQ_PROJECT_WORLD | VQ_PROJECT_VIEW | VQ_PROJECT_PROJECTION |
                                        VQ_PROJECT_FROM_CONTEXT;
}

void ComputeAxisCoordinates(const VQ_CAMERA& camera, int width, int height, int factor) {
  VQ_VERTEX ends[4] = {};  // origin, X, Y, Z
  ends[1].x = static_cast<float>(AxisCoordinates[0]);
  ends[2].y = static_cast<float>(AxisCoordinates[2]);
  ends[3].z = static_cast<float>(AxisCoordinates[4]);
  uint32_t indices[] = {0, 1, 0, 2, 0, 3};
  VQ_PRIMITIVE axes{};
  axes.type = VQ_LINELIST;
  axes.flags = VQ_PRIM_INDEXED;
  axes.vertices = ends;
  axes.vertexCount = 4;
  axes.indices = indices;
  axes.indexCount = 6;

  vqSetRenderState(VQRS_ZENABLE, 0);
  vqSetRenderState(VQRS_SHADEMODE, VQ_SHADE_GOURAUD);
  const int w = width / factor, h = height / factor;
  VQ_CAMERA view = camera;
  view.viewportX = view.viewportY = 0;
  view.viewportWidth = w;
  view.viewportHeight = h;
  vqProjectPrimitive(&axes, nullptr, &view, kProjectWithKitMatrices);

  const VQ_VERTEX& o = ends[0];
  double m = 0;
  for (int axis = 1; axis <= 3; ++axis) {
    const double d = std::hypot(ends[axis].x - o.x, ends[axis].y - o.y);
    if (d > m) m = d;
  }
  // All ends on the origin: every word is the origin.
  const double s = m > 0 ? static_cast<double>(w / 4) / m : 0.0;
  for (int axis = 1; axis <= 3; ++axis) {
    AxisCoordinates[2 * (axis - 1)] = TruncToInt(o.x + (ends[axis].x - o.x) * s);
    AxisCoordinates[2 * (axis - 1) + 1] = TruncToInt(o.y + (ends[axis].y - o.y) * s);
  }
  AxisCoordinates[6] = TruncToInt(o.x);
  AxisCoordinates[7] = TruncToInt(o.y);
  vqSetRenderState(VQRS_ZENABLE, 1);
}
