// The four studio lights (or a model file's lights) as the kit's directional lights.
#pragma once

#include <vector>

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

}  // namespace engine
