// Loading a file named by szModelPath into the record: projects, materials, lights.
#pragma once

#include <cstdint>
#include <vector>

#include "records/image_desc.h"

namespace engine {

// 1 loaded; 0 when the file is missing, of another kind or fails its checks, and the record
// is then unchanged. Model files answer whether they are usable and change nothing.
int LoadIntoRecord(ImageDesc& desc);

// The bytes of a project (.vpj), material (.mtl) or light (.lit) file named `path` into the
// record; 0 and the record unchanged when they fail their checks.
int LoadBytesIntoRecord(const char* path, const std::vector<uint8_t>& bytes, ImageDesc& desc);
bool IsRecordFile(const char* path);

}  // namespace engine
