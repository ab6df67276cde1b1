#include "codepage/code_page_table.h"

#include <iterator>

namespace platform {
namespace {

constexpr CodePageInfo kCodePages[] = {
    {1252, "CP1252", 1, 850, 0x0409, {}},
    {1250, "CP1250", 1, 852, 0x0415, {}},
    {1251, "CP1251", 1, 866, 0x0419, {}},
    {437, "CP437", 1, 437, 0, {}},
    {850, "CP850", 1, 850, 0, {}},
    {852, "CP852", 1, 852, 0, {}},
    {866, "CP866", 1, 866, 0, {}},
    {932, "CP932", 2, 932, 0x0411, {{0x81, 0x9F}, {0xE0, 0xFC}}},
    {936, "CP936", 2, 936, 0x0804, {{0x81, 0xFE}, {0, 0}}},
    {949, "CP949", 2, 949, 0x0412, {{0x81, 0xFE}, {0, 0}}},
    {950, "CP950", 2, 950, 0x0404, {{0x81, 0xFE}, {0, 0}}},
    {CP_UTF8, "UTF-8", 4, 437, 0, {}},
};

// Locales by primary language where the whole language shares one pair of code pages.
constexpr LocaleInfo kLocales[] = {
    {0x0409, 1252, 437},  // English (United States)
    {0x0809, 1252, 850},  // English (United Kingdom)
    {0x0407, 1252, 850},  // German
    {0x040C, 1252, 850},  // French
    {0x0410, 1252, 850},  // Italian
    {0x0C0A, 1252, 850},  // Spanish
    {0x0413, 1252, 850},  // Dutch
    {0x0415, 1250, 852},  // Polish
    {0x0405, 1250, 852},  // Czech
    {0x0419, 1251, 866},  // Russian
    {0x0411, 932, 932},   // Japanese
    {0x0804, 936, 936},   // Chinese (PRC)
    {0x0412, 949, 949},   // Korean
    {0x0404, 950, 950},   // Chinese (Taiwan)
};

}  // namespace


const CodePageInfo* FindCodePage(UINT codePage) {
  for (const CodePageInfo& info : kCodePages)
    if (info.codePage == codePage) return &info;
  return nullptr;
}

UINT ResolveCodePage(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP: return GetACP();
    case CP_OEMCP: return GetOEMCP();
    default: return codePage;
  }
}

bool IsLeadByteIn(const CodePageInfo& info, BYTE byte) {
  for (const ByteRange& range : info.leadBytes)
    if (range.first != 0 && byte >= range.first && byte <= range.last) return true;
  return false;
}

const LocaleInfo* FindLocale(LCID locale) {
  for (const LocaleInfo& info : kLocales)
    if (info.locale == locale) return &info;
  return nullptr;
}

}  // namespace platform
