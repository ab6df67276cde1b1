// The four studio lights (or a model file's lights) as the kit's directional lights.
#pragma once

#include <vector>

#include "animation_pose.h"
#include "matrix.h"
#include "model.h"
#include "records/image_desc.h"
#include "vq/vq_records.h"

namespace engine {

// Surface-to-light direction of the two light angles (degrees).
Vec3 LightDirection(double angle1, double angle2);

// Lights with their bit in iLightFlags, or the file's lights when `fileLights` is given;
// positions at max(distance / 100, 2 x sceneRadius) along the direction.
std::vector<VQ_LIGHT> BuildLights(const SceneDesc& scene, const std::vector<ModelLight>* fileLights,
                                  double sceneRadius);

// An animation's changes to the lights: to the studio's four in `scene`, or to the file's
// lights when `fileLights` is given (missing ones are added, off).
void ApplyLightChanges(const std::array<LightChange, 4>& changes, SceneDesc& scene, std::vector<ModelLight>* fileLights);

}  // namespace engine
