// The scene written as a model file (.scx): the live model at rest in normalised space with
// the materials it shows, its own tracks, lattice, animation types and frame count. The
// object transform and the animation template stay in the record, which keeps them when
// the file is reopened, so they are not baked in.
#pragma once

#include "model_cache.h"
#include "records/image_desc.h"

namespace engine {

// The model as it will be written.
Model ExportedModel(const PreparedModel& prepared, const ImageDesc& desc);

// Writes the exported model to `path` (temporary name, then rename); the bytes written or
// -1 when there is no model with geometry or the file cannot be written (logged).
long WriteSceneFile(const PreparedModel* prepared, const ImageDesc& desc, const char* path);

}  // namespace engine
