#include "style_pipeline.h"

#include "inkline_params.h"
#include "parameter_file.h"
#include "vq/vq_debug.h"

namespace {

struct StyleFamily {
  const char* family;
  int (*passes)(PX_SCENE& scene);  // nullptr until the family's passes are built
};

const StyleFamily kStyleFamilies[kInklineStyleCount] = {
    {"outline", nullptr},  {"charcoal", nullptr}, {"mark", nullptr},      {"mark", nullptr},
    {"mark", nullptr},     {"cartoon", nullptr},  {"mark", nullptr},      {"outline", nullptr},
    {"two-tone", nullptr}, {"outline", nullptr},  {"outline", nullptr},   {"cartoon", nullptr},
    {"cartoon", nullptr},  {"cartoon", nullptr},  {"glow", nullptr},      {"preview", nullptr},
    {"outline", nullptr},  {"toon band", nullptr}, {"wire", nullptr},
};

}  // namespace

bool IsStrokeOnlyStyle(int style) {
  switch (style) {
    case 0: case 1: case 2: case 3: case 4: case 6: case 9: case 10: case 16: return true;
    default: return false;
  }
}

int RunStylePipeline(PX_SCENE& scene) {
  const int style = g_params.style;
  if (style < 0 || style >= kInklineStyleCount) return 0;
  const StyleFamily& entry = kStyleFamilies[style];
  if (!entry.passes) {
    vqDebugPrintf("INKLINE style %d \"%s\" (%s): its passes are not available", style,
                  g_tables.styles[style].name, entry.family);
    return 0;
  }
  return entry.passes(scene);
}
