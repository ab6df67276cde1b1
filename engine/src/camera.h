// The studio camera as the kit's camera, and the same projection done here for the axes.
#pragma once

#include "matrix.h"
#include "records/image_desc.h"
#include "renderer_common/px_records.h"

namespace engine {

struct View {
  Vec3 eye, dir, up;
  double nearZ = 0.1, farZ = 100, fov = 0.7, aspect = 1;
  int canvasWidth = 0, canvasHeight = 0;
  int viewportX = 0, viewportY = 0;  // content top-left in projection-image pixels
  int panX = 0, panY = 0;            // whole canvas pixels
};

// Camera of a scene record: target at the origin, eye on the sphere of the camera distance,
// an up vector continuous over the poles, rolled about the view direction.
View MakeView(const SceneDesc& scene);
VQ_CAMERA ToKitCamera(const View& view);
// Canvas pixel (y down, pans included) of a world point; false behind the eye.
bool ProjectToCanvas(const View& view, const Vec3& world, double& x, double& y);

}  // namespace engine
