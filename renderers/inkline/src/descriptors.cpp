#include "descriptors.h"

#include <cstring>

#include "parameter_file.h"
#include "renderer_common/renderer_desc.h"

namespace {
// The style count is fixed, whatever the parameter file holds.
const PX_RENDERERDESC kRendererDesc = {sizeof(PX_RENDERERDESC), "INKLINE", {1, 1}, kInklineStyleCount};
}

int GetRendererDesc(PX_RENDERERDESC* desc) { return CopyRendererDesc(desc, kRendererDesc); }

int GetStyleDesc(int style, PX_STYLEDESC* desc) {
  if (style < 0 || style >= kInklineStyleCount || !desc) return 0;
  std::memcpy(desc, &g_tables.styles[style], sizeof *desc);
  return 1;
}

int GetParameterDesc(int style, int param, PX_PARAMETERDESC* desc) {
  if (style < 0 || style >= kInklineStyleCount || !desc) return 0;
  if (param < 0 || param >= g_tables.styles[style].parameterCount) return 0;
  std::memcpy(desc, &g_tables.parameters[style][param], sizeof *desc);
  return 1;
}
