// The plug-in's exports: the ten renderer functions and the load-time entry.
#include <cstdint>

#include "buffer_readback.h"
#include "common_parameters.h"
#include "parameter_file.h"
#include "platform/modules.h"
#include "render_scene.h"
#include "renderer.h"

// C linkage keeps the names unmangled, so a host can look them up by name. Default visibility
// keeps them exported even when the build hides symbols.
#define LUSTRE_EXPORT extern "C" __attribute__((visibility("default")))

LUSTRE_EXPORT int riInitRenderer(int a1, int width, int imageFormat) { return InitRenderer(a1, width, imageFormat); }
LUSTRE_EXPORT void riCloseRenderer() { CloseRenderer(); }
LUSTRE_EXPORT int riGetRendererDesc(PX_RENDERERDESC* desc) { return GetRendererDesc(desc); }
LUSTRE_EXPORT int riGetStyleDesc(int style, PX_STYLEDESC* desc) { return GetStyleDesc(style, desc); }
LUSTRE_EXPORT int riGetParameterDesc(int style, int slot, PX_PARAMETERDESC* desc) {
  return GetParameterDesc(style, slot, desc);
}
LUSTRE_EXPORT int riLoadScene(PX_SCENE* scene) { return LoadScene(scene); }
LUSTRE_EXPORT int riRenderScene(PX_SCENE* scene) { return RenderScene(scene); }
LUSTRE_EXPORT int riSetParameter(int style, const char* name, int value) { return SetParameter(style, name, value); }
LUSTRE_EXPORT int riGetParameter(int style, const char* name) { return GetParameter(style, name); }
LUSTRE_EXPORT int riGetBuffer(int flags, void* dst) { return GetBuffer(static_cast<uint32_t>(flags), dst); }

// Without a valid parameter file the library refuses to load.
LUSTRE_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    // The handles are registered before the parameter file is read, so a failed load has to
    // release them before it returns FALSE.
    RegisterLustreHandles();
    if (LoadParameterFile(kLustreParameterFile)) return TRUE;
    ReleaseLustreHandles();
    return FALSE;
  }
  // Teardown runs in reverse: the renderer closes while the handles are still registered, and they
  // are released last.
  if (reason == DLL_PROCESS_DETACH) {
    CloseRenderer();
    ReleaseLustreHandles();
  }
  // Other reasons, such as thread notifications, need no work and report success.
  return TRUE;
}
