// A renderer plug-in loaded by path with its ten exports bound, for tests, tools and
// benchmarks. The plug-in reads its parameter file from the current folder when it loads.
#pragma once

#include <string>

#include "platform/modules.h"
#include "renderer_common/px_records.h"
#include "renderer_common/renderer_exports.h"

namespace testscenes {

using RendererFunctions = RendererExports;

// Binds every export; the name of the first missing one in `missing` and false otherwise.
bool BindRenderer(HMODULE module, RendererFunctions& ri, std::string* missing);

}  // namespace testscenes
