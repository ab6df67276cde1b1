// Windows file attributes of a host file.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/types.h"

namespace platform {

DWORD AttributesFromStat(const std::string& name, const struct stat& info);

}  // namespace platform
