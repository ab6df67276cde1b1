// Output files of a render: the still picture of the content (or the crop) through the
// imaging adapter, written under a temporary name and renamed.
#pragma once

#include <cstdint>

#include "records/image_desc.h"

namespace engine {

// OutputDesc flags that ask for a file.
enum : int32_t {
  OUTPUT_RENDER = 0x1,
  OUTPUT_UNCHANGED = 0x100,
};

// True when the record asks for a single still file this engine writes.
bool WantsStillOutput(const ImageDesc& desc);
// Writes the still; returns the bytes written, or -1 on failure (nothing left at the path).
long WriteStillOutput(const ImageDesc& desc, const uint8_t* canvas, int width, int height);

}  // namespace engine
