// riGetRendererDesc, riGetStyleDesc and riGetParameterDesc.
#pragma once

#include "renderer_common/px_records.h"

int GetRendererDesc(PX_RENDERERDESC* desc);
int GetStyleDesc(int style, PX_STYLEDESC* desc);
int GetParameterDesc(int style, int param, PX_PARAMETERDESC* desc);
