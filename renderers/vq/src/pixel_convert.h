// Pixel conversion internals, visible to the tests that hold the fast paths to the
// per-pixel rule.
#pragma once

#include "vq/vq_records.h"

namespace vq {

// The per-pixel rule alone (no fast path, no same-size copy); 0 when refused.
int ConvertPixelsPerPixel(const VQ_PIXELFORMAT& dst, void* dstPixels, const VQ_PIXELFORMAT& src,
                          const void* srcPixels);

// A layout whose words the converter can use safely.
bool UsableLayout(const VQ_PIXELFORMAT& layout);

}  // namespace vq
