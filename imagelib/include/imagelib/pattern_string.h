// The header pattern language of filter modules.
#pragma once

#include <cstddef>

#include "imagelib/gen.h"

namespace glib {

class PatternString {
 public:
  // patternLength -1: the pattern is a NUL-terminated text.
  void Set(const char* pattern, int patternLength);
  // Matches the first headerBytes bytes of data (-1: up to the first NUL). Never reads past
  // dataSize bytes of data: a header longer than the buffer is cut to it.
  bool Match(const unsigned char* data, int headerBytes, size_t dataSize) const;

 private:
  bool IsValid() const;

  gen::basic_string<char> m_pattern;
  int m_length = 0;
};

}  // namespace glib
