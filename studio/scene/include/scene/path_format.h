// Paths formatted into the fixed buffers of the records: a path that does not fit is
// refused, never cut (a cut path names another file).
#pragma once

#include <cstddef>

// true when the whole text fit; else the buffer is left empty.
bool FormatPath(char* out, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

template <size_t N, typename... Args>
bool FormatPath(char (&out)[N], const char* format, Args... args) {
  return FormatPath(static_cast<char*>(out), N, format, args...);
}
