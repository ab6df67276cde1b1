#include "platform/kernel.h"
#include "platform/system.h"
#include "runtime/brisk.h"

namespace glib {

// No metafile renderer is available on this platform: every metafile is refused.
RGB32* EMF2RGB(HENHMETAFILE, double, double, int* width, int* height, uint32_t, EMFProgressProc, void*) {
  if (width) *width = 0;
  if (height) *height = 0;
  OutputDebugString("EMF2RGB: enhanced metafiles are not supported\n");
  SetLastError(ERROR_NOT_SUPPORTED);
  return nullptr;
}

}  // namespace glib
