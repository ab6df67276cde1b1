// Locale queries: the locale follows the active ANSI code page.
#include <cstdio>
#include <cstring>

#include "codepage/code_page_table.h"
#include "platform/kernel.h"


namespace {

const platform::LocaleInfo* ResolveLocale(LCID locale) {
  if (locale == 0 || locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT) locale = GetThreadLocale();
  return platform::FindLocale(locale);
}

// Copies a result of `length` bytes (terminator included) or reports the size needed.
int CopyLocaleData(const void* value, int length, LPSTR data, int dataSize) {
  if (dataSize == 0) return length;
  if (!data || dataSize < length) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(data, value, length);
  return length;
}

}  // namespace

extern "C" LCID GetThreadLocale(void) { return platform::FindCodePage(GetACP())->locale; }

extern "C" LCID GetUserDefaultLCID(void) { return GetThreadLocale(); }

extern "C" LCID GetSystemDefaultLCID(void) { return GetThreadLocale(); }

extern "C" int GetLocaleInfo(LCID locale, LCTYPE type, LPSTR data, int dataSize) {
  const platform::LocaleInfo* info = ResolveLocale(locale);
  if (!info || dataSize < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const LCTYPE kind = type & ~(LOCALE_NOUSEROVERRIDE | LOCALE_RETURN_NUMBER);
  UINT value = 0;
  if (kind == LOCALE_IDEFAULTANSICODEPAGE) {
    value = info->ansiCodePage;
  } else if (kind == LOCALE_IDEFAULTCODEPAGE) {
    value = info->oemCodePage;
  } else {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  if (type & LOCALE_RETURN_NUMBER) {
    DWORD number = value;
    return CopyLocaleData(&number, sizeof(number), data, dataSize) ? static_cast<int>(sizeof(number)) : 0;
  }
  char text[16];
  int length = std::snprintf(text, sizeof(text), "%u", value) + 1;
  return CopyLocaleData(text, length, data, dataSize);
}
