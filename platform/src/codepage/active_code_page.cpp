// The process-wide ANSI code page.
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "codepage/code_page_table.h"
#include "platform/kernel.h"

namespace {

UINT InitialCodePage() {
  const char* setting = std::getenv("LUMORA_CODEPAGE");
  if (!setting || !*setting) return 1252;
  char* end = nullptr;
  unsigned long value = std::strtoul(setting, &end, 10);
  const platform::CodePageInfo* info = *end ? nullptr : platform::FindCodePage(static_cast<UINT>(value));
  if (!info || info->locale == 0) {
    std::fprintf(stderr, "LUMORA_CODEPAGE=%s is not a supported ANSI code page; using 1252\n", setting);
    return 1252;
  }
  return info->codePage;
}

std::atomic<UINT>& ActiveCodePage() {
  static std::atomic<UINT> codePage{InitialCodePage()};
  return codePage;
}

}  // namespace

extern "C" UINT GetACP(void) { return ActiveCodePage().load(std::memory_order_relaxed); }

extern "C" UINT GetOEMCP(void) { return platform::FindCodePage(GetACP())->oemCodePage; }

extern "C" BOOL IsValidCodePage(UINT codePage) { return platform::FindCodePage(codePage) != nullptr; }

extern "C" BOOL PlatformSetActiveCodePage(UINT codePage) {
  const platform::CodePageInfo* info = platform::FindCodePage(codePage);
  if (!info || info->locale == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ActiveCodePage().store(codePage, std::memory_order_relaxed);
  return TRUE;
}
