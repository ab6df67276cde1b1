// Whole-file reads and replace-by-rename writes through the platform's file layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

inline constexpr size_t kMaxModelFileBytes = size_t{256} << 20;

// false when the file cannot be opened or is larger than `limit`.
bool ReadFileBytes(const char* path, std::vector<uint8_t>& bytes, size_t limit = kMaxModelFileBytes);
// Writes to a temporary name in the same folder, then renames it over `path`.
bool WriteFileReplacing(const char* path, const void* data, size_t size);
// A sibling name of `path` for a temporary file, keeping the extension (image writers pick
// the format by it).
std::string TemporarySibling(const char* path);
// The last-write time of a file as one number, 0 when it cannot be read.
uint64_t FileStamp(const char* path);

}  // namespace engine
