#include "scene/path_format.h"

#include <cstdarg>
#include <cstdio>

bool FormatPath(char* out, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(out, size, format, args);
  va_end(args);
  if (length >= 0 && static_cast<size_t>(length) < size) return true;
  if (size) out[0] = '\0';
  return false;
}
