// riRenderScene: the pass order of a lustre render.
#pragma once

#include "renderer_common/px_records.h"

int RenderScene(PX_SCENE* scene);
// Fills AxisCoordinates with the screen ends of the three axes of the scene's origin.
void ComputeAxisCoordinates(const PX_SCENE& scene);
