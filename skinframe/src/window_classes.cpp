// The library's three window classes, registered when the library is loaded and kept for the
// life of the process.
#include "skinframe/content.h"

namespace {

HINSTANCE OwnModule() {
  HMODULE module = nullptr;
  GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                    reinterpret_cast<LPCSTR>(&OwnModule), &module);
  return module;
}

struct ClassEntry {
  const char* name;
  WNDPROC proc;
  UINT style;
};

constexpr ClassEntry kClasses[] = {
    {CNT_CLASS_WINDOW, ContentWndProc, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS},
    {CNT_CLASS_RESPONSE, ChildRespWndProc, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS},
    {CNT_CLASS_IMAGE, ChildImageWndProc, CS_HREDRAW | CS_VREDRAW},
};

__attribute__((constructor)) void RegisterContentClasses() {
  HINSTANCE instance = OwnModule();
  for (const ClassEntry& entry : kClasses) {
    WNDCLASS wc{};
    wc.style = entry.style;
    wc.lpfnWndProc = entry.proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = entry.name;
    RegisterClass(&wc);
  }
}

}  // namespace
