// Windows-style paths to host paths.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

// `\` becomes `/`, except as the second byte of a double-byte character of the active code page.
std::string WithForwardSlashes(const char* windowsPath);

// `\` becomes `/`; each existing component is matched case-insensitively (exact match first,
// else the first match in upper-case order); from the first component that does not exist
// the rest is kept as written. Relative paths stay relative.
std::string ResolvePath(const char* windowsPath);

// The folder part of a host path ("." for a bare name) and the last component.
std::string ParentOf(const std::string& hostPath);
std::string LastComponent(const std::string& hostPath);

// ERROR_PATH_NOT_FOUND when the folder of `hostPath` is missing, else ERROR_FILE_NOT_FOUND.
DWORD MissingPathError(const std::string& hostPath);

// Win32 buffer rule: copies `text` with its zero and returns its length; when the buffer is too
// small copies nothing and returns the size needed including the zero.
DWORD CopyStringOut(const std::string& text, LPSTR buffer, DWORD bufferLength);

}  // namespace platform
