// The program folder's tree.
#pragma once

#include <string>

namespace appfiles {

// Every folder the studio uses, parents first; a folder that exists under another spelling
// (map and Map) is the same folder and is left as it is.
void MakeFolders(const std::string& appFolder);

}  // namespace appfiles
