// Moving, scaling and turning the object along the axes the object panel selected, each
// axis following its projection on the screen.
#include <algorithm>
#include <cmath>

#include "drag_angles.h"
#include "panels/page_objects.h"
#include "scene/drag.h"
#include "scene/page_sync.h"
#include "scene/scene_globals.h"

int g_objectDragMode;

namespace {

constexpr float kPi = 3.1415926535f;
constexpr float kTwoPi = 6.283185307f;
constexpr float kMinScale = 0.01f, kMaxScale = 99.99f;
constexpr int kObjectPage = 2;
constexpr int kRotateEditFirst = 0x100004E2;

bool AxisSelected(int flags, int k) { return (flags & (DRAG_AXIS_0 << k)) != 0; }

}  // namespace

float AxisAngle(float u, float v) {
  float r = u == 0 ? (v > 0 ? 1.0f : -1.0f) : std::clamp(v / u, -1.0f, 1.0f);
  float theta = std::atan(90 * r);
  if (theta == 0 && u < 0) return kPi;
  if (theta < 0) return theta + (u < 0 ? kPi : kTwoPi);
  // An end left of and below the origin lies in the third quadrant.
  if (u < 0 && v < 0) return theta + kPi;
  return theta;
}

void CopyDescForDrag() {
  g_dragDesc = m_oImageDesc;
  ResetDragAngles();
}

void DragObject(int flags, int dx, int dy) {
  AnmDesc& anm = g_dragDesc.oAnmDesc;
  const int* points = g_dragDesc.oSceneDesc.aiAxisPoints;
  float theta[3];
  for (int k = 0; k < 3; ++k) {
    float u = static_cast<float>(points[2 * k] - points[6]);
    float v = static_cast<float>(points[7] - points[2 * k + 1]);
    theta[k] = AxisAngle(u, v);
  }
  if (flags & DRAG_MOVE) {
    for (int k = 0; k < 3; ++k)
      if (AxisSelected(flags, k)) anm.fPosition[k] += std::cos(theta[k]) * dx - std::sin(theta[k]) * dy;
    SyncPageFromDesc(kObjectPage, 0x11);
  } else if (flags & DRAG_SCALE) {
    for (int k = 0; k < 3; ++k) {
      if (AxisSelected(flags, k)) anm.fScale[k] += dy * 0.01f;
      anm.fScale[k] = std::clamp(anm.fScale[k], kMinScale, kMaxScale);
    }
    SyncPageFromDesc(kObjectPage, 0x14);
  } else if (flags & DRAG_ROTATE) {
    for (int k = 0; k < 3; ++k) {
      float delta = AxisSelected(flags, k) ? std::sin(theta[k]) * dx + std::cos(theta[k]) * dy : 0.0f;
      anm.fRotation[k] = ObjectRotationAngle(k).Turn(anm.fRotation[k], delta);
    }
    SyncPageFromDesc(kObjectPage, 0x12);
    if (g_pAdObject)
      for (int k = 0; k < 3; ++k)
        g_pAdObject->SetParameter(kRotateEditFirst + k, std::trunc(anm.fRotation[k]), 360, 0, 1);
  }
}
