// Turning a light by dragging: 1.40625 degrees per pixel on each of its two angles.
#include "drag_angles.h"
#include "scene/drag.h"
#include "scene/scene_globals.h"
#include "scene/scene_transfer.h"

namespace {

constexpr float kDegreesPerPixel = 0.0078125f * 180;

}  // namespace

void RotateLightByDrag(int light, ImageDesc* d, int dx, int dy) {
  if (light < 0 || light > 3 || !d) return;
  float& first = g_currentLight.fLightAngle1[light];
  float& second = g_currentLight.fLightAngle2[light];
  first = LightAngle(light, 0).Turn(first, dx * kDegreesPerPixel);
  second = LightAngle(light, 1).Turn(second, dy * kDegreesPerPixel);
  SetSceneLight(d, &g_currentLight);
  d->oSceneDesc.iRenderFlags = (d->oSceneDesc.iRenderFlags & ~RENDER_CLEAR) | RENDER_LIGHTS_CHANGED;
}
