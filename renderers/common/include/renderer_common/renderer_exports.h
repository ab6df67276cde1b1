// The ten functions every renderer plug-in exports, as a host binds them by name.
#pragma once

#include "renderer_common/px_records.h"

struct RendererExports {
  int (*riInitRenderer)(int, int, int) = nullptr;
  void (*riCloseRenderer)() = nullptr;
  int (*riGetRendererDesc)(PX_RENDERERDESC*) = nullptr;
  int (*riGetStyleDesc)(int, PX_STYLEDESC*) = nullptr;
  int (*riGetParameterDesc)(int, int, PX_PARAMETERDESC*) = nullptr;
  int (*riLoadScene)(PX_SCENE*) = nullptr;
  int (*riRenderScene)(PX_SCENE*) = nullptr;
  int (*riSetParameter)(int, const char*, int) = nullptr;
  int (*riGetParameter)(int, const char*) = nullptr;
  int (*riGetBuffer)(int, void*) = nullptr;
};
