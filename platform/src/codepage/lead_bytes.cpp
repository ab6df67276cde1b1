// Lead-byte tests and code-page descriptions.
#include <cstring>

#include "codepage/code_page_table.h"
#include "platform/kernel.h"

extern "C" BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar) {
  const platform::CodePageInfo* info = platform::FindCodePage(platform::ResolveCodePage(codePage));
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return platform::IsLeadByteIn(*info, testChar);
}

extern "C" BOOL IsDBCSLeadByte(BYTE testChar) { return IsDBCSLeadByteEx(CP_ACP, testChar); }

extern "C" BOOL GetCPInfo(UINT codePage, LPCPINFO info) {
  const platform::CodePageInfo* page = platform::FindCodePage(platform::ResolveCodePage(codePage));
  if (!page || !info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::memset(info, 0, sizeof(*info));
  info->MaxCharSize = page->maxCharSize;
  info->DefaultChar[0] = '?';
  size_t slot = 0;
  for (const platform::ByteRange& range : page->leadBytes) {
    if (range.first == 0) continue;
    info->LeadByte[slot++] = range.first;
    info->LeadByte[slot++] = range.last;
  }
  return TRUE;
}
