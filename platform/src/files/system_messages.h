// The message texts of the Windows error codes this layer reports.
#pragma once

#include "platform/types.h"

namespace platform {

// The text for `code` (ending in "\r\n", as Windows gives it), or null for an unknown code.
const char* SystemMessageText(DWORD code);

}  // namespace platform
