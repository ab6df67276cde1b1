// Reads a resource script and the files it names.
#pragma once

#include <string>
#include <vector>

#include "resource_script.h"

namespace rc {

// Throws ScriptError.
// Files the script names are looked for beside it, then in each folder of searchPath.
ResourceScript ParseScript(const std::string& source, const std::string& fileName,
                           const std::vector<std::string>& searchPath = {});

}  // namespace rc
