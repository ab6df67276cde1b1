// Bitmaps, icons and cursors held in resource libraries, for the GDI loaders.
#pragma once

#include "platform/resources.h"

namespace platform::resources {

// The bitmap resource `name` of `module`, sized to cx x cy when they are positive.
HBITMAP LoadBitmapResource(HMODULE module, LPCSTR name, int cx, int cy, bool dibSection);
// The icon (cursor false) or cursor resource `name` of `module`.
HICON LoadIconResource(HMODULE module, LPCSTR name, bool cursor);

}  // namespace platform::resources
