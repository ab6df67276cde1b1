// Shadow and glow come with the effect code shared by both renderers; until it is linked in,
// a render that asks for them is drawn without them and says so.
#include "style_passes.h"
#include "vq/vq_debug.h"

namespace {
void ReportMissing(const char* pass) { vqDebugPrintf("INKLINE %s pass not available", pass); }
}  // namespace

void ShadowGeometryPass(const ShadowPassInputs&) { ReportMissing("shadow geometry"); }
void ShadowCompositePass(const ShadowPassInputs&) { ReportMissing("shadow composite"); }
void GlowPass(VQ_CAMERA*, int) { ReportMissing("glow"); }
