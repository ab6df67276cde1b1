#include "camera.h"

#include <cmath>

#include "renderer_common/param_value.h"

namespace engine {

View MakeView(const SceneDesc& s) {
  View v;
  const double distance = s.fCamDistance;
  const double az = Radians(s.fCamAzimuth), el = Radians(s.fCamElevation);
  v.eye = Vec3{std::cos(el) * std::cos(az), std::cos(el) * std::sin(az), std::sin(el)} * distance;
  v.dir = (v.eye * -1.0).Normalized();
  const Vec3 up{-std::sin(el) * std::cos(az), -std::sin(el) * std::sin(az), std::cos(el)};
  // Roll: the up vector turned about the view direction (Rodrigues; up is perpendicular to it).
  const double roll = Radians(s.fCamRoll);
  v.up = up * std::cos(roll) + v.dir.Cross(up) * std::sin(roll);
  v.nearZ = std::fmax(0.01, 0.1 * distance);
  v.farZ = 10 * distance + 20;
  v.fov = Radians(s.fFieldOfView);
  v.canvasWidth = s.iWidth;
  v.canvasHeight = s.iHeight;
  v.aspect = s.iWidth > 0 ? static_cast<double>(s.iHeight) / s.iWidth : 1.0;
  v.panX = TruncToInt(s.fCamPanX);
  v.panY = TruncToInt(s.fCamPanY);
  v.viewportX = s.iOffsetX - v.panX;
  v.viewportY = s.iOffsetY - v.panY;
  return v;
}

VQ_CAMERA ToKitCamera(const View& v) {
  VQ_CAMERA c{};
  const Vec3 eye = v.eye, dir = v.dir, up = v.up;
  c.eye[0] = static_cast<float>(eye.x);
  c.eye[1] = static_cast<float>(eye.y);
  c.eye[2] = static_cast<float>(eye.z);
  c.dir[0] = static_cast<float>(dir.x);
  c.dir[1] = static_cast<float>(dir.y);
  c.dir[2] = static_cast<float>(dir.z);
  c.up[0] = static_cast<float>(up.x);
  c.up[1] = static_cast<float>(up.y);
  c.up[2] = static_cast<float>(up.z);
  c.nearZ = static_cast<float>(v.nearZ);
  c.farZ = static_cast<float>(v.farZ);
  c.fov = static_cast<float>(v.fov);
  c.aspect = static_cast<float>(v.aspect);
  c.viewportX = v.viewportX;
  c.viewportY = v.viewportY;
  c.viewportWidth = v.canvasWidth;
  c.viewportHeight = v.canvasHeight;
  return c;
}

bool ProjectToCanvas(const View& v, const Vec3& world, double& x, double& y) {
  const Vec3 rel = world - v.eye;
  const Vec3 d = v.dir;
  const Vec3 u = (v.up - d * v.up.Dot(d)).Normalized();
  const Vec3 right = d.Cross(u);
  const double z = rel.Dot(d);
  if (z <= 1e-9) return false;
  const double ndcX = rel.Dot(right) / (std::tan(v.fov / 2) * z);
  const double ndcY = rel.Dot(u) / (std::tan(v.fov * v.aspect / 2) * z);
  x = (ndcX + 1) * v.canvasWidth / 2 + v.panX;
  y = (1 - ndcY) * v.canvasHeight / 2 + v.panY;
  return true;
}

}  // namespace engine
