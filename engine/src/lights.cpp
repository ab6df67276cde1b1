/*
 * Turns light settings given as two angles, a colour and a distance into directional lights for
 * the renderer. BuildLights takes them from the model file's list if there is one and otherwise
 * from the record's four lights; ApplyLightChanges edits whichever of the two is in use. Both
 * sources go through MakeLight, which limits the colours and places the light.
 */
#include "lights.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

VQ_LIGHT MakeLight(int index, const float color[3], double a1, double a2, double distance, double sceneRadius) {
  VQ_LIGHT light{};
  light.producer0 = static_cast<uint32_t>(index);
  light.type = VQ_LIGHT_DIRECTIONAL;
  light.producer2 = static_cast<uint32_t>(index);
  for (int c = 0; c < 3; ++c) light.color[c] = std::isfinite(color[c]) ? std::fmin(std::fmax(color[c], 0.0f), 1.0f) : 0.0f;
  const Vec3 d = LightDirection(a1, a2);
  // Keeps the position at least two scene radii out: with radius 1, distance 500 gives 5, while
  // distance 100 would give 1 and is raised to 2.
  const double reach = std::fmax(distance / 100.0, 2.0 * sceneRadius);
  light.direction[0] = static_cast<float>(d.x);
  light.direction[1] = static_cast<float>(d.y);
  light.direction[2] = static_cast<float>(d.z);
  light.position[0] = static_cast<float>(d.x * reach);
  light.position[1] = static_cast<float>(d.y * reach);
  light.position[2] = static_cast<float>(d.z * reach);
  return light;
}

}  // namespace

Vec3 LightDirection(double angle1, double angle2) {
  const double a1 = Radians(angle1), a2 = Radians(angle2);
  // angle2 lifts the direction out of the xy plane and angle1 turns it about z: (0, 0) gives +x
  // and (0, 90) gives +z.
  return {std::cos(a2) * std::cos(a1), std::cos(a2) * std::sin(a1), std::sin(a2)};
}

std::vector<VQ_LIGHT> BuildLights(const SceneDesc& s, const std::vector<ModelLight>* fileLights, double sceneRadius) {
  std::vector<VQ_LIGHT> lights;
  // A list that is empty or all off still counts, giving no lights instead of the record's.
  if (fileLights) {
    for (size_t i = 0; i < fileLights->size() && i < Model::kMaxLights; ++i) {
      const ModelLight& l = (*fileLights)[i];
      if (l.on) lights.push_back(MakeLight(static_cast<int>(i), l.color, l.angle1, l.angle2, l.distance, sceneRadius));
    }
    return lights;
  }
  for (int i = 0; i < 4; ++i) {
    if (!(s.iLightFlags & (1 << i))) continue;
    lights.push_back(MakeLight(i, s.fLightColor[i], Finite(s.fLightAngle1[i], 0), Finite(s.fLightAngle2[i], 45),
                               Finite(s.fLightParam[i], 0), sceneRadius));
  }
  return lights;
}

void ApplyLightChanges(const std::array<LightChange, 4>& changes, SceneDesc& s, std::vector<ModelLight>* fileLights) {
  for (size_t i = 0; i < changes.size(); ++i) {
    const LightChange& c = changes[i];
    if (!c.hasAngles && !c.hasColor && !c.hasOn) continue;
    if (fileLights) {
      // The list grows to reach the changed light: a change to light 2 in a list of one adds
      // entries 1 and 2 with default values.
      if (fileLights->size() <= i) fileLights->resize(i + 1);
      ModelLight& l = (*fileLights)[i];
      if (c.hasAngles) l.angle1 = c.angle1, l.angle2 = c.angle2;
      if (c.hasColor) std::copy(c.color, c.color + 3, l.color);
      if (c.hasOn) l.on = c.on ? 1 : 0;
      continue;
    }
    if (c.hasAngles) s.fLightAngle1[i] = c.angle1, s.fLightAngle2[i] = c.angle2;
    if (c.hasColor) std::copy(c.color, c.color + 3, s.fLightColor[i]);
    if (c.hasOn) s.iLightFlags = c.on ? (s.iLightFlags | (1 << i)) : (s.iLightFlags & ~(1 << i));
  }
}

}  // namespace engine
