// The code pages the layer knows: their iconv names, lead-byte ranges and locales.
#pragma once

#include "platform/codepage.h"

namespace platform {

struct ByteRange {
  BYTE first;
  BYTE last;
};

struct CodePageInfo {
  UINT codePage;
  const char* iconvName;
  UINT maxCharSize;
  UINT oemCodePage;   // OEM code page of the code page's main locale
  LCID locale;        // main locale using it as ANSI code page (0: none)
  ByteRange leadBytes[2];  // unused ranges are {0, 0}
};

// NULL for an unknown code page.
const CodePageInfo* FindCodePage(UINT codePage);
// Resolves CP_ACP, CP_THREAD_ACP and CP_OEMCP to the concrete code page.
UINT ResolveCodePage(UINT codePage);
bool IsLeadByteIn(const CodePageInfo& info, BYTE byte);

// Locales: the ANSI and OEM code pages of a locale, NULL for an unknown locale.
struct LocaleInfo {
  LCID locale;
  UINT ansiCodePage;
  UINT oemCodePage;
};
const LocaleInfo* FindLocale(LCID locale);

}  // namespace platform
