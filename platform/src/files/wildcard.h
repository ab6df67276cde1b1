// Wildcard patterns of FindFirstFile.
#pragma once

#include <string_view>

namespace platform {

// `*` matches any run, `?` one character, case-insensitively; a pattern ending in ".*" also
// matches names without that extension, so "*.*" matches every name.
bool MatchWildcard(std::string_view pattern, std::string_view name);
bool HasWildcard(std::string_view text);

}  // namespace platform
