#include "drag_angles.h"

#include <cmath>

namespace {

DragAngle g_rotation[3];
DragAngle g_light[4][2];

}  // namespace

float DragAngle::Turn(float current, float delta) {
  if (!valid || current != stored) exact = current;
  exact += delta;
  float whole = std::trunc(exact);
  float fraction = exact - whole;
  float degrees = std::fmod(whole, 360.0f);
  if (degrees < 0) degrees += 360;
  exact = degrees + fraction;
  stored = degrees;
  valid = true;
  return degrees;
}

void ResetDragAngles() {
  for (DragAngle& a : g_rotation) a = {};
  for (auto& light : g_light)
    for (DragAngle& a : light) a = {};
}

DragAngle& ObjectRotationAngle(int axis) { return g_rotation[axis]; }
DragAngle& LightAngle(int light, int which) { return g_light[light][which]; }
