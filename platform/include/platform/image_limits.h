// Limits shared by every reader of outside image files.
#pragma once

#include <cstdint>

namespace platform {
// The largest picture a reader decodes (8192 × 8192): a header cannot claim more memory.
inline constexpr uint64_t kMaxImagePixels = uint64_t{1} << 26;
}  // namespace platform
