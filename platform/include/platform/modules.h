// Loadable modules (shared objects) and the process's own identity.
//
// LoadLibrary("name") looks for name.so beside the program, then in the current folder;
// "name.dll" is tried as given and then as "name.so"; other extensions (.pxr, .flt) as given.
// A module exporting DllMain(HINSTANCE, DWORD, LPVOID) is told DLL_PROCESS_ATTACH after
// loading (FALSE refuses the load: ERROR_DLL_INIT_FAILED) and DLL_PROCESS_DETACH when its
// last reference is freed.
#pragma once

#include "platform/kernel.h"

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004

typedef BOOL(WINAPI* PDLLMAIN)(HINSTANCE instance, DWORD reason, LPVOID reserved);

PLATFORM_BEGIN_C
HMODULE LoadLibrary(LPCSTR fileName);
HMODULE LoadLibraryEx(LPCSTR fileName, HANDLE reserved, DWORD flags);
BOOL FreeLibrary(HMODULE module);
// NULL with ERROR_PROC_NOT_FOUND when the module itself does not export `procName`.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// NULL: the program. No reference is added.
HMODULE GetModuleHandle(LPCSTR moduleName);
// FROM_ADDRESS: the module containing the address `moduleName` points into (a module's own
// handle, e.g. for its resources).
BOOL GetModuleHandleEx(DWORD flags, LPCSTR moduleName, HMODULE* module);
// Host path of the program (NULL) or of a module. Returns the length copied; a short buffer
// gets a cut, terminated path, the return value `size` and ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size);
// The program's command line as one string, arguments quoted by Windows rules.
LPSTR GetCommandLine(void);
PLATFORM_END_C
