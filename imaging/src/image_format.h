// File formats the adapter reads and writes, by extension and by ImageMagick coder.
#pragma once

namespace imaging::detail {

// The coder that writes files with this path's extension, or null for an unknown one.
const char* WriterForPath(const char* path);
// The extension's coder name used as a reading hint (formats without a signature), or null.
const char* HintForPath(const char* path);
// True when `magick` (a detected coder name) is one of the raster formats read here.
bool IsReadableCoder(const char* magick);

}  // namespace imaging::detail
