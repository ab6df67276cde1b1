// Walks a line of multibyte text character by character.
#pragma once

#include <cstdint>

namespace glyphmesh {

// True when `charset` decides character boundaries by the active code page's lead bytes.
bool CharsetUsesLeadBytes(int32_t charset);
// The code of the character at `index` (a byte, or lead * 256 + trail) and the index
// after it. `text` must hold a zero byte after its `length` bytes.
uint32_t NextCharacter(const unsigned char* text, int length, int& index, int32_t charset);

}  // namespace glyphmesh
