// Output files: stills, GIF animations and frame series, each written under a temporary
// name in its folder and renamed, so a failure never leaves a partial file or harms an
// existing one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/gif.h"
#include "records/image_desc.h"

namespace engine {

// Writes `frames` (one for a still, several for a GIF) as `kind` to `path`; returns the
// bytes written, or -1 (nothing left behind, logged).
long WriteOutputFile(const OutputDesc& output, int32_t kind, const char* path,
                     const std::vector<imaging::GifFrame>& frames, bool loop, bool optimise);

// `folder\baseNNN.ext` for frame index k of a series (NNN = k + 1, three digits).
std::string SeriesName(const char* path, int k);

// JPEG quality of the item value: 128 is the best item (100); others are 1..100.
int JpegQuality(int32_t item);
// The GIF colour count of the export list at or above `requested` (2..256).
int GifColours(int32_t requested);

}  // namespace engine
