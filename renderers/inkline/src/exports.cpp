// The plug-in's exports: the ten renderer functions and the load-time entry.
#include <cstdint>

#include "buffer_readback.h"
#include "descriptors.h"
#include "inkline_params.h"
#include "parameter_file.h"
#include "parameters.h"
#include "platform/modules.h"
#include "renderer_lifecycle.h"
#include "scene_render.h"

#define INKLINE_EXPORT extern "C" __attribute__((visibility("default")))

INKLINE_EXPORT int riInitRenderer(int width, int height, int imageFormat) {
  return InitRenderer(width, height, imageFormat);
}
INKLINE_EXPORT void riCloseRenderer() { CloseRenderer(); }
INKLINE_EXPORT int riGetRendererDesc(PX_RENDERERDESC* desc) { return GetRendererDesc(desc); }
INKLINE_EXPORT int riGetStyleDesc(int style, PX_STYLEDESC* desc) { return GetStyleDesc(style, desc); }
INKLINE_EXPORT int riGetParameterDesc(int style, int param, PX_PARAMETERDESC* desc) {
  return GetParameterDesc(style, param, desc);
}
INKLINE_EXPORT int riLoadScene(PX_SCENE* scene) { return LoadScene(scene); }
INKLINE_EXPORT int riRenderScene(PX_SCENE* scene) { return RenderScene(scene); }
INKLINE_EXPORT int riSetParameter(int style, const char* name, int value) { return SetParameter(style, name, value); }
INKLINE_EXPORT int riGetParameter(int style, const char* name) { return GetParameter(style, name); }
INKLINE_EXPORT int riGetBuffer(int flags, void* dst) { return GetBuffer(static_cast<uint32_t>(flags), dst); }

// The parameter file is read at load; without a valid one the library refuses to load.
INKLINE_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    ResetInklineState();
    RegisterParameterHandles();
    if (LoadParameterFile(".\\Inkline_par.ini")) return TRUE;
    ReleaseParameterHandles();
    return FALSE;
  }
  if (reason == DLL_PROCESS_DETACH) {
    CloseRenderer();
    ReleaseParameterHandles();
  }
  return TRUE;
}
