// lstr* helpers: NULL-tolerant, code-page aware where a character boundary matters.
#include <cstring>

#include "codepage/char_case.h"
#include "codepage/char_step.h"

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

// Compares character by character; a double-byte character compares as its two bytes.
int Compare(LPCSTR a, LPCSTR b, bool ignoreCase) {
  if (!a || !b) return Sign((a != nullptr) - (b != nullptr));
  const platform::CodePageInfo& page = platform::ActivePage();
  auto fold = [&](const unsigned char* p, bool trail) {
    return (ignoreCase && !trail) ? platform::LowerByte(page, *p) : *p;
  };
  auto pa = reinterpret_cast<const unsigned char*>(a);
  auto pb = reinterpret_cast<const unsigned char*>(b);
  bool trail = false;
  while (true) {
    int difference = fold(pa, trail) - fold(pb, trail);
    if (difference != 0 || *pa == 0) return Sign(difference);
    trail = !trail && platform::IsLeadByteIn(page, *pa);
    ++pa;
    ++pb;
  }
}

}  // namespace

extern "C" int lstrlen(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

extern "C" int lstrcmp(LPCSTR a, LPCSTR b) { return Compare(a, b, false); }

extern "C" int lstrcmpi(LPCSTR a, LPCSTR b) { return Compare(a, b, true); }

extern "C" LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int maxLength) {
  if (!dest || !src) return nullptr;
  if (maxLength <= 0) return dest;
  const platform::CodePageInfo& page = platform::ActivePage();
  const char* end = src;
  while (*end) {
    const char* next = platform::NextChar(page, end);
    if (next - src > maxLength - 1) break;
    end = next;
  }
  std::memmove(dest, src, end - src);
  dest[end - src] = '\0';
  return dest;
}

extern "C" LPSTR lstrcpy(LPSTR dest, LPCSTR src) {
  if (!dest || !src) return nullptr;
  return static_cast<LPSTR>(std::memmove(dest, src, std::strlen(src) + 1));
}

extern "C" LPSTR lstrcat(LPSTR dest, LPCSTR src) {
  if (!dest || !src) return nullptr;
  std::memmove(dest + std::strlen(dest), src, std::strlen(src) + 1);
  return dest;
}
