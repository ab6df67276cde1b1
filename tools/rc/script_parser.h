// Reads a resource script and the files it names.
#pragma once

#include <string>

#include "resource_script.h"

namespace rc {

// Files named in the script are found relative to the script's folder. Throws ScriptError.
ResourceScript ParseScript(const std::string& source, const std::string& fileName);

}  // namespace rc
