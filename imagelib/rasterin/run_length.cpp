#include "run_length.h"

#include <cstring>

namespace rasterin {

size_t ByteRun1Decoder::Fill(uint8_t* out, size_t n) {
  std::memset(out, 0, n);
  size_t at = 0;
  while (at < n) {
    if (m_repeat > 0) {
      out[at++] = m_value;
      --m_repeat;
      continue;
    }
    int c = m_file.Byte();
    if (c == EOF) break;
    if (m_literal > 0) {
      out[at++] = static_cast<uint8_t>(c);
      --m_literal;
      continue;
    }
    auto control = static_cast<int8_t>(c);
    if (control >= 0) {
      m_literal = control + 1;
    } else if (control != -128) {
      int v = m_file.Byte();
      if (v == EOF) break;
      m_value = static_cast<uint8_t>(v);
      m_repeat = 1 - control;
    }
  }
  return at;
}

size_t SunRunDecoder::Fill(uint8_t* out, size_t n) {
  std::memset(out, 0, n);
  size_t at = 0;
  while (at < n) {
    if (m_repeat > 0) {
      out[at++] = m_value;
      --m_repeat;
      continue;
    }
    int b = m_file.Byte();
    if (b == EOF) break;
    if (b != 0x80) {
      out[at++] = static_cast<uint8_t>(b);
      continue;
    }
    int count = m_file.Byte();
    if (count == EOF) break;
    if (count == 0) {
      out[at++] = 0x80;
      continue;
    }
    int v = m_file.Byte();
    if (v == EOF) break;
    m_value = static_cast<uint8_t>(v);
    m_repeat = count + 1;
  }
  return at;
}

}  // namespace rasterin
