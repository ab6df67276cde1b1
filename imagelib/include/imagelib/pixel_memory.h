// Pixel blocks: on the heap below a size threshold, in a mapped temporary file above it.
#pragma once

namespace glib {
struct RGB32;

// The threshold the library hands to filter modules through the exchange.
constexpr unsigned kMappedPixelThreshold = 0x400000;

// Null when the count is negative, the block would not fit in 32 bits, or no memory is left.
// The pixels start out zero.
RGB32* AllocPixels(int pixelCount, unsigned threshold);
// The exchange's allocation callback: AllocPixels with the library's threshold.
RGB32* AllocExchangePixels(int pixelCount);
// Releases a block of either kind; null is ignored.
void FreePixels(RGB32* pixels);
}  // namespace glib

namespace glib {
// The temporary file behind a mapped block, or null for a heap block.
const char* MappedPixelPath(const RGB32* pixels);
}  // namespace glib
