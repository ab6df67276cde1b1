// The engine as the file tests need it: load mode through the same project reader and check
// the real engine uses, models that are files beginning with "LSCX", frame counts by file
// name, and a record of every render's flags.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace files_engine {

// Frame counts GetFrameCount2 gives, by lower-case file name (after the last backslash).
std::map<std::string, int>& FrameCounts();
// The render flags of each GenerateImage2.
std::vector<int>& Renders();
// Names of the calls that change state outside the record (CleanOriginalData ...).
std::vector<std::string>& Calls();

}  // namespace files_engine
