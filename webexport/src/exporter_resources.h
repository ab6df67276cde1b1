// The exporter's own resource holder: its module as the fallback, Q7LStudioRes loaded on
// first use.
#pragma once

#include "resholder/resource_library.h"

namespace webexport {

CResourceLibrary& ExporterResources();

}  // namespace webexport
