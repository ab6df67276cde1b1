// The passes the style pipeline runs, with their arguments. The feature-edge, mark, two-tone
// and toon-band passes and the shadow and glow effects are built in their own files; while one
// is missing, PassAvailable says so and the pipeline refuses the styles that need it.
#pragma once

#include "renderer_common/px_records.h"

enum class Pass : int {
  kViewClones,
  kFeatureEdges,
  kMarks,
  kTwoTone,
  kToonBands,
  kCount,
};

bool PassAvailable(Pass pass);
// The pass's function name, as the refusal message names it.
const char* PassName(Pass pass);

// View-space clones of the distinct geometry, projected to the screen.
int PrepareViewClones(VQ_PRIMITIVE** geometry, int geometryCount, VQ_CAMERA* camera);
// Strokes over the clones' border, silhouette and crease edges; releases the clones.
int DrawFeatureEdges(VQ_CAMERA* camera);
// The mark pass; `shadowFlag` 1 draws marks over the shadow composite.
int DrawMarks(VQ_PRIMITIVE** primitives, int primitiveCount, VQ_LIGHT** lights, int lightCount, VQ_CAMERA* camera,
              int shadowFlag);
// Two-tone vertex colours of the scene primitives.
int ShadeTwoTone(VQ_PRIMITIVE** primitives, int primitiveCount, VQ_LIGHT** lights, int lightCount);
// Fills the four toon band lists from the scene primitives.
int BuildToonBands(VQ_PRIMITIVE** primitives, int primitiveCount, VQ_LIGHT** lights, VQ_CAMERA* camera);
// Empties the stroke point batch at the start of a render.
void ClearStrokeBatch();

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
