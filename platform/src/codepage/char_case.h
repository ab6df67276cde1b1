// Case mapping of single-byte characters in a code page.
#pragma once

#include "codepage/code_page_table.h"

namespace platform {

BYTE UpperByte(const CodePageInfo& page, BYTE byte);
BYTE LowerByte(const CodePageInfo& page, BYTE byte);

}  // namespace platform
