// The shadow and glow effects the style pipeline runs, with their arguments.
#pragma once

#include "renderer_common/px_records.h"

// The shadow and glow effects shared with lustre. Each reports "INKLINE %s pass not
// available" and changes nothing until the shared effect code is linked in.
struct ShadowPassInputs {
  const PX_SCENE* scene;
  int shadowMode;
  int blur;  // the render's soft-shadow radius (times the super-sampling factor)
  int antiAlias;
  bool backgroundInUse;
};
void ShadowGeometryPass(const ShadowPassInputs& inputs);
void ShadowCompositePass(const ShadowPassInputs& inputs);
void GlowPass(VQ_CAMERA* camera, int style);
