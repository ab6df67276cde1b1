// The text of the platform's last error, for gallery messages.
#pragma once

#include <string>

namespace gallery {

// "<what>: <system text> (error <code>)" for the calling thread's last error.
std::string WithLastError(const std::string& what);

}  // namespace gallery
