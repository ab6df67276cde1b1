// Which member names of a cabinet may be extracted into one flat folder.
#pragma once

#include <string>

namespace cabarc {

// A plain file name: not empty, no folder part (either slash), no drive, not "." or "..".
bool IsFlatMemberName(const std::string& name);

}  // namespace cabarc
