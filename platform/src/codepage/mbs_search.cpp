// Character searches that respect double-byte characters: a trail byte equal to '\\'
// (common in Shift-JIS) is never mistaken for a path separator.
#include "codepage/char_step.h"

namespace {

using Bytes = const unsigned char*;

// The character at `p` as a search code: lead byte in the high byte for a pair.
unsigned int CodeAt(const platform::CodePageInfo& page, Bytes p) {
  if (platform::IsLeadByteIn(page, *p) && p[1] != 0) return (p[0] << 8) | p[1];
  return *p;
}

Bytes Next(const platform::CodePageInfo& page, Bytes p) {
  return reinterpret_cast<Bytes>(platform::NextChar(page, reinterpret_cast<const char*>(p)));
}

}  // namespace

extern "C" unsigned char* _mbschr(const unsigned char* text, unsigned int c) {
  if (!text) return nullptr;
  const platform::CodePageInfo& page = platform::ActivePage();
  for (Bytes p = text;; p = Next(page, p)) {
    if (CodeAt(page, p) == c) return const_cast<unsigned char*>(p);
    if (*p == 0) return nullptr;
  }
}

extern "C" unsigned char* _mbsrchr(const unsigned char* text, unsigned int c) {
  if (!text) return nullptr;
  const platform::CodePageInfo& page = platform::ActivePage();
  Bytes found = nullptr;
  for (Bytes p = text;; p = Next(page, p)) {
    if (CodeAt(page, p) == c) found = p;
    if (*p == 0) return const_cast<unsigned char*>(found);
  }
}
