/*
 * Looks up a renderer module's exports by name and stores them in a table of function pointers,
 * reporting whether all were found and which was missing first.
 */
#include "test_scenes/renderer_plugin.h"

namespace testscenes {

namespace {

template <typename F>
bool BindOne(HMODULE module, F& slot, const char* name, std::string* missing) {
  slot = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  // Written only while the string is empty, so the first absent export is the one kept; a string
  // that arrives non-empty stays unchanged.
  if (!slot && missing && missing->empty()) *missing = name;
  return slot != nullptr;
}

}  // namespace

bool BindRenderer(HMODULE module, RendererFunctions& ri, std::string* missing) {
  if (!module) {
    if (missing) *missing = "(no module)";
    return false;
  }
  // `&=` does not short-circuit, so every slot is assigned even after a failure, null where the
  // export is absent.
  bool all = true;
  all &= BindOne(module, ri.riInitRenderer, "riInitRenderer", missing);
  all &= BindOne(module, ri.riCloseRenderer, "riCloseRenderer", missing);
  all &= BindOne(module, ri.riGetRendererDesc, "riGetRendererDesc", missing);
  all &= BindOne(module, ri.riGetStyleDesc, "riGetStyleDesc", missing);
  all &= BindOne(module, ri.riGetParameterDesc, "riGetParameterDesc", missing);
  all &= BindOne(module, ri.riLoadScene, "riLoadScene", missing);
  all &= BindOne(module, ri.riRenderScene, "riRenderScene", missing);
  all &= BindOne(module, ri.riSetParameter, "riSetParameter", missing);
  all &= BindOne(module, ri.riGetParameter, "riGetParameter", missing);
  all &= BindOne(module, ri.riGetBuffer, "riGetBuffer", missing);
  return all;
}

}  // namespace testscenes
