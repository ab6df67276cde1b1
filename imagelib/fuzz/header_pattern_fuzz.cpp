// libFuzzer: a header pattern of any bytes, as a counted or a NUL-ended text, matched against a
// header of any bytes, counted, cut or up to its first NUL, never reading past either.
//
// Input: a byte of pattern length (0xFF: NUL-ended), a byte of header count (0xFF: up to the
// first NUL), the pattern, then the header's bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "imagelib/pattern_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t rest = size - 2;
  const size_t patternSize = data[0] == 0xFF ? rest : std::min<size_t>(data[0], rest);
  // Exact-size copies so that reads past either end are seen.
  std::unique_ptr<char[]> pattern(new char[patternSize + 1]);
  std::memcpy(pattern.get(), data + 2, patternSize);
  pattern[patternSize] = '\0';
  const size_t headerSize = rest - patternSize;
  std::unique_ptr<unsigned char[]> header(new unsigned char[headerSize ? headerSize : 1]);
  if (headerSize) std::memcpy(header.get(), data + 2 + patternSize, headerSize);

  glib::PatternString matcher;
  matcher.Set(pattern.get(), data[0] == 0xFF ? -1 : static_cast<int>(patternSize));
  const int headerBytes = data[1] == 0xFF ? -1 : data[1];
  matcher.Match(header.get(), headerBytes, headerSize);
  matcher.Match(header.get(), headerBytes, headerSize / 2);
  return 0;
}
