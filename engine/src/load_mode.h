// Loading a file named by szModelPath into the record: projects, materials, lights.
#pragma once

#include "records/image_desc.h"

namespace engine {

// 1 loaded; 0 when the file is missing, of another kind or fails its checks, and the record
// is then unchanged. Model files answer whether they are usable and change nothing.
int LoadIntoRecord(ImageDesc& desc);

}  // namespace engine
