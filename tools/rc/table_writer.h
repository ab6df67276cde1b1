// Writes the C++ source of a resource library: the data of every resource and the exported
// directory that platform.so reads.
#pragma once

#include <ostream>

#include "resource_script.h"

namespace rc {

// Throws std::runtime_error when two resources share a type and an id.
void WriteTable(const ResourceScript& script, std::ostream& out);

}  // namespace rc
