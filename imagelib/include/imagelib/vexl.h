// Vexl: the image library's export for outside callers.
#pragma once

#include "platform/types.h"

// Re-encodes the image file at path as an optimised GIF of at most `colours` colours, in place.
// 1 when the file was replaced, 0 otherwise (the file is then unchanged).
PLATFORM_EXTERN_C int Vexlimize(char* path, int colours);

namespace glib {
class Film;
// The library's one film (null before the first Vexlimize) and its filter folder.
Film* VexlFilm();
const char* VexlFilterFolder();
}  // namespace glib
