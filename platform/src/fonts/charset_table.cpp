#include "fonts/charset_table.h"

#include "platform/codepage.h"

namespace platform::fonts {

namespace {

constexpr CharsetInfo kCharsets[] = {
    {ANSI_CHARSET, 1252, "Western", "en", {U'A', U'a', U'0'}},
    {EASTEUROPE_CHARSET, 1250, "Central European", "cs", {0x0151, 0x010D, 0x0159}},
    {RUSSIAN_CHARSET, 1251, "Cyrillic", "ru", {0x0416, 0x044F}},
    {GREEK_CHARSET, 1253, "Greek", "el", {0x03A9, 0x03B1}},
    {TURKISH_CHARSET, 1254, "Turkish", "tr", {0x011F, 0x0130, 0x015F}},
    {HEBREW_CHARSET, 1255, "Hebrew", "he", {0x05D0, 0x05E9}},
    {ARABIC_CHARSET, 1256, "Arabic", "ar", {0x0639, 0x0628}},
    {BALTIC_CHARSET, 1257, "Baltic", "lt", {0x0173, 0x0116}},
    {VIETNAMESE_CHARSET, 1258, "Vietnamese", "vi", {0x01A1, 0x01B0, 0x20AB}},
    {THAI_CHARSET, 874, "Thai", "th", {0x0E01, 0x0E2A}},
    {SHIFTJIS_CHARSET, 932, "Japanese", "ja", {0x3042, 0x30A2, 0x6F22}},
    {GB2312_CHARSET, 936, "CHINESE_GB2312", "zh-cn", {0x6C49, 0x4EEC}},
    {HANGUL_CHARSET, 949, "Hangul", "ko", {0xD55C, 0xAE00}},
    {CHINESEBIG5_CHARSET, 950, "CHINESE_BIG5", "zh-tw", {0x9019, 0x5011}},
    {JOHAB_CHARSET, 1361, "Johab", "ko", {0xD55C, 0xAE00, 0x3131}},
    {SYMBOL_CHARSET, 0, "Symbol", nullptr, {}},
    {OEM_CHARSET, 437, "OEM/DOS", nullptr, {0x2591, 0x2554}},
};

}  // namespace

std::span<const CharsetInfo> Charsets() { return kCharsets; }

const CharsetInfo* FindCharset(BYTE charset) {
  for (const CharsetInfo& info : kCharsets) {
    if (info.charset == charset) return &info;
  }
  return nullptr;
}

UINT CodePageForCharset(BYTE charset) {
  if (charset == DEFAULT_CHARSET) return GetACP();
  const CharsetInfo* info = FindCharset(charset);
  return info ? info->codePage : GetACP();
}

BYTE CharsetForActiveCodePage() {
  UINT active = GetACP();
  for (const CharsetInfo& info : kCharsets) {
    if (info.codePage == active && info.charset != SYMBOL_CHARSET) return info.charset;
  }
  return ANSI_CHARSET;
}

}  // namespace platform::fonts
