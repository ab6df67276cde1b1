// The GDI character sets: their code pages, script names and the characters that show a
// face covers them.
#pragma once

#include <span>

#include "platform/gdi_text.h"

namespace platform::fonts {

struct CharsetInfo {
  BYTE charset;
  UINT codePage;
  const char* script;           // elfScript of the font enumeration
  const char* language;         // fontconfig language that prefers faces covering it
  char32_t samples[4];          // a face covers the charset when it maps all of these (0 ends)
};

// Every charset a TrueType face can report, in enumeration order.
std::span<const CharsetInfo> Charsets();
// nullptr for DEFAULT_CHARSET and unknown values.
const CharsetInfo* FindCharset(BYTE charset);
// The code page text in this charset is encoded in: the active code page for
// DEFAULT_CHARSET and unknown charsets, 0 for SYMBOL_CHARSET (bytes are the codes).
UINT CodePageForCharset(BYTE charset);
// The charset whose code page is the active one (ANSI_CHARSET when none is).
BYTE CharsetForActiveCodePage();

}  // namespace platform::fonts
