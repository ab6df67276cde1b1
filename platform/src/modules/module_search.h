// Which files LoadLibrary tries for a module name.
#pragma once

#include <string>
#include <vector>

namespace platform {

// File names to try for `name`, in order: "x" → "x.so"; "x.dll" → "x.dll", "x.so"; "x.so"
// and other extensions ("x.pxr") as given. A trailing dot means "no extension".
std::vector<std::string> ModuleFileCandidates(const std::string& name);

// Host paths to try: a name with a folder is resolved as a path; a bare name is looked for
// beside the program, then in the current folder. Candidates that do not exist are dropped.
std::vector<std::string> ModuleSearchPaths(const std::string& name);

}  // namespace platform
