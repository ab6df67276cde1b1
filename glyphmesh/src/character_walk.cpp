#include "character_walk.h"

#include "platform/codepage.h"

namespace glyphmesh {
namespace {

// The character sets whose text follows the system code page.
constexpr int32_t kLeadByteCharsets[] = {0, 1, 128, 130, 134, 136, 222, 255};

}  // namespace

bool CharsetUsesLeadBytes(int32_t charset) {
  for (int32_t c : kLeadByteCharsets) {
    if (c == charset) return true;
  }
  return false;
}

uint32_t NextCharacter(const unsigned char* text, int length, int& index, int32_t charset) {
  const unsigned char byte = text[index];
  if (CharsetUsesLeadBytes(charset) && IsDBCSLeadByte(byte)) {
    // A lead byte in the last place pairs with the terminating zero.
    const unsigned char trail = index + 1 < length ? text[index + 1] : 0;
    index += 2;
    return uint32_t(byte) * 256 + trail;
  }
  index += 1;
  return byte;
}

}  // namespace glyphmesh
