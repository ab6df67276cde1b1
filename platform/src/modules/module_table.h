// Modules the process has loaded or looked up, keyed by their HMODULE value.
#pragma once

#include <link.h>

#include <string>

#include "platform/modules.h"

namespace platform {

// The dlopen handle behind a module handle (NULL: the program or an unknown handle gives
// the program's own handle resp. NULL). For areas that read symbols of a module
// (resources).
void* NativeModuleHandle(HMODULE module);

// The program folder: where the running executable lives (host path, no trailing slash).
const std::string& ProgramFolder();

}  // namespace platform

namespace platform {

// The host path of a module (NULL: the program); `found` is false for an unknown handle.
std::string ModulePath(HMODULE module, bool& found);

}  // namespace platform
