#include "imagelib/metafile.h"

#include <dlfcn.h>

namespace glib {

void DeleteMetafile(HENHMETAFILE metafile) {
  if (!metafile) return;
  // Metafiles only exist once the platform's GDI offers them; it is looked up when needed so
  // the library also loads on a platform without them.
  using DeleteProc = BOOL (*)(HENHMETAFILE);
  static auto deleteProc = reinterpret_cast<DeleteProc>(dlsym(RTLD_DEFAULT, "DeleteEnhMetaFile"));
  if (deleteProc) deleteProc(metafile);
}

}  // namespace glib
