#include "resholder/resource_library.h"

#include "platform/windowing.h"

namespace {

// Text `id` of one module into buffer; 1 when present and not marked missing with "*".
int LoadUsable(HMODULE module, int id, char* buffer, int size) {
  if (!module || ::LoadString(module, static_cast<UINT>(id), buffer, size) <= 0) return 0;
  return buffer[0] != '*';
}

LPCSTR ResourceName(int id) { return MAKEINTRESOURCE(static_cast<WORD>(id & 0xFFFF)); }

// The resource from the library when it has it, else from the own module.
template <typename Handle, typename Loader>
Handle LoadEither(HMODULE library, HMODULE own, int id, Loader load) {
  Handle handle = library ? load(library, ResourceName(id)) : nullptr;
  if (!handle && own) handle = load(own, ResourceName(id));
  return handle;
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

HICON CResourceLibrary::LoadIcon(int id) {
  return LoadEither<HICON>(resModule, ownModule, id, [](HMODULE m, LPCSTR n) { return ::LoadIcon(m, n); });
}

HBITMAP CResourceLibrary::LoadBitmap(int id) {
  return LoadEither<HBITMAP>(resModule, ownModule, id, [](HMODULE m, LPCSTR n) { return ::LoadBitmap(m, n); });
}

HACCEL CResourceLibrary::LoadAccelerators(int id) {
  return LoadEither<HACCEL>(resModule, ownModule, id,
                            [](HMODULE m, LPCSTR n) { return ::LoadAccelerators(m, n); });
}

INT_PTR CResourceLibrary::DialogBoxParam(int templateId, HWND parent, DLGPROC procedure) {
  HMODULE module = GetModule();
  if (!module) return 0;
  return ::DialogBoxParam(module, ResourceName(templateId), parent, procedure, 0);
}
