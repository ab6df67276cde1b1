// Whole-file reading and atomic replacement for the layer's own stores (profiles, registry).
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform {

// Reads a whole file by its host path; false with errno set when it cannot.
bool ReadWholeFile(const std::string& path, std::string* text);

// Writes `text` to a hidden temporary file beside `path` (given `mode`), flushes it and
// renames it over `path`, so that a reader sees the old or the new file whole. 0, or the errno
// of the step that failed (the temporary file is then removed).
int ReplaceFileAtomically(const std::string& path, std::string_view text, mode_t mode);

}  // namespace platform
