// Run-length decoders that keep their state between rows, since a run may span rows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "reader_frame.h"

namespace rasterin {

// IFF ByteRun1: control 0..127 copies c + 1 bytes, -1..-127 repeats the next byte 1 - c
// times, -128 does nothing.
class ByteRun1Decoder {
 public:
  explicit ByteRun1Decoder(InputFile& file) : m_file(file) {}
  // Fills n bytes; the bytes the data ran out before stay 0. Returns the bytes produced.
  size_t Fill(uint8_t* out, size_t n);

 private:
  InputFile& m_file;
  int m_literal = 0;  // literal bytes still to copy
  int m_repeat = 0;   // repetitions of m_value still to write
  uint8_t m_value = 0;
};

// Sun raster: a byte other than 0x80 is literal; 0x80 0 is 0x80; 0x80 c v is c + 1 bytes v.
class SunRunDecoder {
 public:
  explicit SunRunDecoder(InputFile& file) : m_file(file) {}
  size_t Fill(uint8_t* out, size_t n);

 private:
  InputFile& m_file;
  int m_repeat = 0;
  uint8_t m_value = 0;
};

}  // namespace rasterin
