// Case mapping. Double-byte characters keep their case (their trail bytes may look like
// ASCII letters); single-byte letters beyond ASCII are mapped for the Western code page.
#include "codepage/char_case.h"

#include "codepage/char_step.h"

namespace platform {
namespace {

struct CasePair {
  BYTE upper;
  BYTE lower;
};

// Letters of code page 1252 outside the regular 0xC0-0xDE / 0xE0-0xFE block.
constexpr CasePair kWestern1252Extra[] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};

bool IsWesternBlockUpper(BYTE byte) { return byte >= 0xC0 && byte <= 0xDE && byte != 0xD7; }
bool IsWesternBlockLower(BYTE byte) { return byte >= 0xE0 && byte <= 0xFE && byte != 0xF7; }

}  // namespace

BYTE UpperByte(const CodePageInfo& page, BYTE byte) {
  if (byte >= 'a' && byte <= 'z') return byte - 0x20;
  if (page.codePage != 1252) return byte;
  if (IsWesternBlockLower(byte)) return byte - 0x20;
  for (const CasePair& pair : kWestern1252Extra)
    if (pair.lower == byte) return pair.upper;
  return byte;
}

BYTE LowerByte(const CodePageInfo& page, BYTE byte) {
  if (byte >= 'A' && byte <= 'Z') return byte + 0x20;
  if (page.codePage != 1252) return byte;
  if (IsWesternBlockUpper(byte)) return byte + 0x20;
  for (const CasePair& pair : kWestern1252Extra)
    if (pair.upper == byte) return pair.lower;
  return byte;
}

}  // namespace platform

namespace {

using ByteMap = BYTE (*)(const platform::CodePageInfo&, BYTE);

DWORD MapBuffer(LPSTR text, DWORD length, ByteMap map) {
  if (!text) return 0;
  const platform::CodePageInfo& page = platform::ActivePage();
  DWORD index = 0;
  while (index < length) {
    BYTE byte = static_cast<BYTE>(text[index]);
    if (platform::IsLeadByteIn(page, byte) && index + 1 < length) {
      index += 2;
      continue;
    }
    text[index++] = static_cast<char>(map(page, byte));
  }
  return length;
}

// A pointer value below 0x10000 carries one character instead of a string.
bool IsSingleChar(LPSTR text) { return (reinterpret_cast<uintptr_t>(text) >> 16) == 0; }

LPSTR MapText(LPSTR text, ByteMap map) {
  if (IsSingleChar(text)) {
    BYTE byte = static_cast<BYTE>(reinterpret_cast<uintptr_t>(text));
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(map(platform::ActivePage(), byte)));
  }
  MapBuffer(text, static_cast<DWORD>(lstrlen(text)), map);
  return text;
}

}  // namespace

extern "C" LPSTR CharUpper(LPSTR text) { return MapText(text, platform::UpperByte); }

extern "C" LPSTR CharLower(LPSTR text) { return MapText(text, platform::LowerByte); }

extern "C" DWORD CharUpperBuff(LPSTR text, DWORD length) { return MapBuffer(text, length, platform::UpperByte); }

extern "C" DWORD CharLowerBuff(LPSTR text, DWORD length) { return MapBuffer(text, length, platform::LowerByte); }
