// Whole-file reading and writing for the filter modules, through the platform's file layer
// (Windows-style paths, case-insensitive components). Outside libraries see only bytes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vxfilter {

// The whole file; false when it cannot be opened or read.
bool ReadFileBytes(const char* path, std::vector<uint8_t>& bytes);
// Creates or replaces the file with `bytes`; false when it cannot be written whole.
bool WriteFileBytes(const char* path, std::string_view bytes);

}  // namespace vxfilter
