#pragma once

#include <platform/win32.h>

#include <string>

namespace skinc {
// Writes a bitmap as a 24-bit BMP file; false when it cannot be read or written.
bool WriteBmp(HBITMAP bitmap, const std::string& path);
}  // namespace skinc
