// Brisk: the runtime library of the image library.
#pragma once

#include "runtime/pixel.h"
#include "platform/types.h"

// Formats the message like printf and shows it in a message box with the given MB_ flags and
// caption (null: none). Returns the box's result.
PLATFORM_EXTERN_C int MsgBox(UINT flags, const char* title, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

namespace glib {
using EMFProgressProc = bool (*)(int percent, void* data);

// Rasterises an enhanced metafile at the given resolutions into a block from AllocPixels;
// width and height receive the rasterised size. Null when the metafile cannot be drawn.
RGB32* EMF2RGB(HENHMETAFILE metafile, double yResolution, double xResolution, int* width, int* height,
               uint32_t background, EMFProgressProc progress, void* data);
}  // namespace glib
