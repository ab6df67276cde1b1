// A renderer plug-in loaded by path with its ten exports bound, for tests, tools and
// benchmarks. The plug-in reads its parameter file from the current folder when it loads.
#pragma once

#include <string>

#include "platform/modules.h"
#include "renderer_common/px_records.h"

namespace testscenes {

struct RendererFunctions {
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

// Binds every export; the name of the first missing one in `missing` and false otherwise.
bool BindRenderer(HMODULE module, RendererFunctions& ri, std::string* missing);

}  // namespace testscenes
