#include "exporter_resources.h"

namespace webexport {

CResourceLibrary& ExporterResources() {
  static CResourceLibrary library;
  if (!library.IsLoaded()) {
    HMODULE self = nullptr;
    GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                      reinterpret_cast<LPCSTR>(&ExporterResources), &self);
    library.SetModule(self);
    library.Load("Q7LStudioRes.dll");
  }
  return library;
}

}  // namespace webexport
