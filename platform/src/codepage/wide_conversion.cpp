// MultiByteToWideChar / WideCharToMultiByte on iconv. Bytes or characters a code page
// cannot convert become a default character (or fail the call when the caller asks).
#include <cstring>
#include <string>

#include "codepage/code_page_table.h"
#include "codepage/iconv_converter.h"
#include "platform/kernel.h"


namespace {

constexpr char kWideName[] = "UTF-16LE";
constexpr WCHAR kReplacement = 0xFFFD;

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; }

void AppendWide(std::string& out, WCHAR c) {
  out.push_back(static_cast<char>(c & 0xFF));
  out.push_back(static_cast<char>(c >> 8));
}

// Bytes of a UTF-8 sequence that failed: a valid start byte and the continuation bytes that
// follow it (at most the sequence's length less one) make one bad character.
size_t BadUtf8Length(const unsigned char* p, size_t left) {
  size_t expected = (*p >= 0xC2 && *p <= 0xDF) ? 2 : (*p >= 0xE0 && *p <= 0xEF) ? 3 : (*p >= 0xF0 && *p <= 0xF4) ? 4 : 1;
  size_t length = 1;
  while (length < expected - 1 && length < left && (p[length] & 0xC0) == 0x80) ++length;
  return length;
}

// How many bytes a byte that failed to convert stands for: a lead byte takes its trail
// with it unless the trail is missing.
size_t BadSequenceLength(const platform::CodePageInfo& page, const unsigned char* p, size_t left) {
  if (page.codePage == CP_UTF8) return BadUtf8Length(p, left);
  if (page.maxCharSize == 2 && platform::IsLeadByteIn(page, *p) && left >= 2) return 2;
  return 1;
}

// Converts the whole input; false when `strict` and something could not be converted.
bool DecodeAll(const platform::CodePageInfo& page, const char* input, size_t length, bool strict,
               std::string& out) {
  platform::IconvConverter converter(kWideName, page.iconvName);
  size_t done = 0;
  while (done < length) {
    done += converter.Convert(input + done, length - done, out);
    if (done >= length) break;
    if (strict) return false;
    auto bad = reinterpret_cast<const unsigned char*>(input + done);
    // Single-byte code pages keep bytes they do not define as the matching C1 control.
    if (page.maxCharSize == 1 && *bad >= 0x80 && *bad < 0xA0) {
      AppendWide(out, *bad);
      ++done;
      continue;
    }
    AppendWide(out, page.codePage == CP_UTF8 ? kReplacement : WCHAR('?'));
    done += BadSequenceLength(page, bad, length - done);
  }
  return true;
}

// Converts the whole input; unconvertible characters become `defaultChar`.
bool EncodeAll(const platform::CodePageInfo& page, const WCHAR* input, size_t count, const std::string& defaultChar,
               bool strict, bool& usedDefault, std::string& out) {
  platform::IconvConverter converter(page.iconvName, kWideName);
  const char* bytes = reinterpret_cast<const char*>(input);
  size_t length = count * sizeof(WCHAR);
  size_t done = 0;
  while (done < length) {
    done += converter.Convert(bytes + done, length - done, out);
    if (done >= length) break;
    if (strict) return false;
    size_t unit = done / sizeof(WCHAR);
    // The C1 controls that single-byte code pages leave undefined map back to their bytes.
    if (page.maxCharSize == 1 && input[unit] >= 0x80 && input[unit] < 0xA0) {
      out.push_back(static_cast<char>(input[unit]));
      done += sizeof(WCHAR);
      continue;
    }
    bool pair = unit + 1 < count && IsHighSurrogate(input[unit]) && IsLowSurrogate(input[unit + 1]);
    out += defaultChar;
    usedDefault = true;
    done += (pair ? 2 : 1) * sizeof(WCHAR);
  }
  return true;
}

// The caller's default character (its first character only), else '?' (U+FFFD in UTF-8).
std::string DefaultCharFor(const platform::CodePageInfo& page, LPCSTR defaultChar) {
  if (page.codePage == CP_UTF8) return "\xEF\xBF\xBD";
  if (!defaultChar || !*defaultChar) return "?";
  bool pair = platform::IsLeadByteIn(page, static_cast<BYTE>(defaultChar[0])) && defaultChar[1] != 0;
  return std::string(defaultChar, pair ? 2 : 1);
}

const platform::CodePageInfo* PageFor(UINT codePage) {
  return platform::FindCodePage(platform::ResolveCodePage(codePage));
}

}  // namespace

extern "C" int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteLength,
                                   LPWSTR wide, int wideLength) {
  const platform::CodePageInfo* page = PageFor(codePage);
  if (!page || !multiByte || multiByteLength == 0 || multiByteLength < -1 || wideLength < 0 ||
      (wideLength > 0 && !wide))
    return Fail(ERROR_INVALID_PARAMETER);
  if (flags & ~(MB_PRECOMPOSED | MB_ERR_INVALID_CHARS)) return Fail(ERROR_INVALID_FLAGS);
  size_t length = multiByteLength == -1 ? std::strlen(multiByte) + 1 : static_cast<size_t>(multiByteLength);
  std::string converted;
  if (!DecodeAll(*page, multiByte, length, (flags & MB_ERR_INVALID_CHARS) != 0, converted))
    return Fail(ERROR_NO_UNICODE_TRANSLATION);
  size_t units = converted.size() / sizeof(WCHAR);
  if (wideLength == 0) return static_cast<int>(units);
  if (units > static_cast<size_t>(wideLength)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(wide, converted.data(), converted.size());
  return static_cast<int>(units);
}

extern "C" int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR multiByte,
                                   int multiByteLength, LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  const platform::CodePageInfo* page = PageFor(codePage);
  if (!page || !wide || wideLength == 0 || wideLength < -1 || multiByteLength < 0 ||
      (multiByteLength > 0 && !multiByte))
    return Fail(ERROR_INVALID_PARAMETER);
  bool utf8 = page->codePage == CP_UTF8;
  if (utf8 && (defaultChar || usedDefaultChar)) return Fail(ERROR_INVALID_PARAMETER);
  if (flags & ~(WC_NO_BEST_FIT_CHARS | (utf8 ? WC_ERR_INVALID_CHARS : 0))) return Fail(ERROR_INVALID_FLAGS);
  size_t count = static_cast<size_t>(wideLength);
  if (wideLength == -1) {
    count = 0;
    while (wide[count]) ++count;
    ++count;
  }
  std::string replacement = DefaultCharFor(*page, defaultChar);
  bool usedDefault = false;
  std::string converted;
  if (!EncodeAll(*page, wide, count, replacement, (flags & WC_ERR_INVALID_CHARS) != 0, usedDefault, converted))
    return Fail(ERROR_NO_UNICODE_TRANSLATION);
  if (usedDefaultChar) *usedDefaultChar = usedDefault;
  if (multiByteLength == 0) return static_cast<int>(converted.size());
  if (converted.size() > static_cast<size_t>(multiByteLength)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(multiByte, converted.data(), converted.size());
  return static_cast<int>(converted.size());
}
