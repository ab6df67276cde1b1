// The passes of the stroke styles not built yet: each is reported missing, so the styles that
// need them are refused before anything is drawn, and none of these bodies runs.
#include "style_passes.h"

namespace {

struct PassEntry {
  const char* name;
  bool available;
};

constexpr PassEntry kPasses[static_cast<int>(Pass::kCount)] = {
    {"PrepareViewClones", false}, {"DrawFeatureEdges", false}, {"DrawMarks", false},
    {"ShadeTwoTone", false},      {"BuildToonBands", false},
};

}  // namespace

bool PassAvailable(Pass pass) { return kPasses[static_cast<int>(pass)].available; }
const char* PassName(Pass pass) { return kPasses[static_cast<int>(pass)].name; }

int PrepareViewClones(VQ_PRIMITIVE**, int, VQ_CAMERA*) { return 0; }
int DrawFeatureEdges(VQ_CAMERA*) { return 0; }
int DrawMarks(VQ_PRIMITIVE**, int, VQ_LIGHT**, int, VQ_CAMERA*, int) { return 0; }
int ShadeTwoTone(VQ_PRIMITIVE**, int, VQ_LIGHT**, int) { return 0; }
int BuildToonBands(VQ_PRIMITIVE**, int, VQ_LIGHT**, VQ_CAMERA*) { return 0; }
void ClearStrokeBatch() {}
