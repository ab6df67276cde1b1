#include "resource_library.h"

#include "platform/resources.h"

namespace webexport {

namespace {

// Text `id` of one module into buffer; 1 when present and not marked missing with "*".
int LoadUsable(HMODULE module, int id, char* buffer, int size) {
  if (!module || ::LoadString(module, static_cast<UINT>(id), buffer, size) <= 0) return 0;
  return buffer[0] != '*';
}

}  // namespace

CResourceLibrary::~CResourceLibrary() {
  if (resModule) FreeLibrary(resModule);
  resModule = nullptr;
  ownModule = nullptr;
}

int CResourceLibrary::SetModule(HINSTANCE instance) {
  if (!instance) return 0;
  ownModule = instance;
  return 1;
}

int CResourceLibrary::Load(const char* libraryName) {
  if (resModule) FreeLibrary(resModule);
  resModule = LoadLibrary(libraryName);
  return resModule != nullptr;
}

int CResourceLibrary::LoadString(int id, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  if (LoadUsable(resModule, id, buffer, size) || LoadUsable(ownModule, id, buffer, size)) return 1;
  buffer[0] = '\0';
  return 0;
}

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
