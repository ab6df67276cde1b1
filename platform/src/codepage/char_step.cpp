// Stepping through ANSI text one character at a time.
#include "codepage/char_step.h"

#include "codepage/code_page_table.h"
#include "platform/kernel.h"

namespace platform {

const char* NextChar(const CodePageInfo& page, const char* current) {
  if (*current == '\0') return current;
  if (IsLeadByteIn(page, static_cast<BYTE>(*current)) && current[1] != '\0') return current + 2;
  return current + 1;
}

const char* PrevChar(const CodePageInfo& page, const char* start, const char* current) {
  const char* previous = start;
  for (const char* scan = start; scan < current && *scan;) {
    previous = scan;
    scan = NextChar(page, scan);
  }
  return previous;
}

const CodePageInfo& ActivePage() { return *FindCodePage(GetACP()); }

}  // namespace platform

namespace {

const platform::CodePageInfo* PageFor(WORD codePage) {
  const platform::CodePageInfo* page = platform::FindCodePage(platform::ResolveCodePage(codePage));
  if (!page) SetLastError(ERROR_INVALID_PARAMETER);
  return page;
}

}  // namespace

extern "C" LPSTR CharNext(LPCSTR current) {
  if (!current) return nullptr;
  return const_cast<LPSTR>(platform::NextChar(platform::ActivePage(), current));
}

extern "C" LPSTR CharPrev(LPCSTR start, LPCSTR current) {
  if (!start || !current || current <= start) return const_cast<LPSTR>(start);
  return const_cast<LPSTR>(platform::PrevChar(platform::ActivePage(), start, current));
}

extern "C" LPSTR CharNextEx(WORD codePage, LPCSTR current, DWORD) {
  const platform::CodePageInfo* page = PageFor(codePage);
  if (!current || !page) return const_cast<LPSTR>(current);
  return const_cast<LPSTR>(platform::NextChar(*page, current));
}

extern "C" LPSTR CharPrevEx(WORD codePage, LPCSTR start, LPCSTR current, DWORD) {
  const platform::CodePageInfo* page = PageFor(codePage);
  if (!start || !current || !page || current <= start) return const_cast<LPSTR>(start);
  return const_cast<LPSTR>(platform::PrevChar(*page, start, current));
}
