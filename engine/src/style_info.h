// Style records from the plug-ins' descriptors.
#pragma once

#include "records/style_record.h"
#include "renderer_host.h"

namespace engine {

// Fills `style` for `code`: name, count, each entry's descriptor with value = default.
// false when the renderer is not loaded or the style is unknown or has no descriptor.
bool FillStyleRecord(RendererHost& host, EffectCode code, StyleRecord& style);

}  // namespace engine
