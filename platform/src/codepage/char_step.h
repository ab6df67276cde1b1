// Character stepping shared by the string helpers of this area.
#pragma once

#include "codepage/code_page_table.h"

namespace platform {

// The next character; a lead byte before the terminator counts as one character.
const char* NextChar(const CodePageInfo& page, const char* current);
// The start of the character before `current`, scanning from `start`.
const char* PrevChar(const CodePageInfo& page, const char* start, const char* current);
const CodePageInfo& ActivePage();

}  // namespace platform
