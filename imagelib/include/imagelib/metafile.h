// Enhanced metafiles held by layers and pages.
#pragma once

#include "imagelib/glib_records.h"

namespace glib {
// Deletes the metafile through the system's enhanced-metafile deletion; null is ignored.
void DeleteMetafile(HENHMETAFILE metafile);
}  // namespace glib
