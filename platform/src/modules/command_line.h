// The program's command line as one Windows-style string.
#pragma once

#include <string>
#include <vector>

namespace platform {

// One argument quoted so that the Windows argument parser reads it back unchanged.
std::string QuoteCommandLineArgument(const std::string& argument);
std::string JoinCommandLine(const std::vector<std::string>& arguments);

}  // namespace platform
