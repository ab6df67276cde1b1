// The program folder's tree and the galleries the studio cannot start without.
#pragma once

#include <string>

namespace appfiles {

// Every folder the studio uses, parents first; a folder that exists under another spelling
// (map and Map) is the same folder and is left as it is.
void MakeFolders(const std::string& appFolder);
// Each System\<page>.cfg that is missing becomes a valid gallery with one empty user group.
// Returns how many were written.
int WriteMissingGalleries(const std::string& appFolder);

}  // namespace appfiles
