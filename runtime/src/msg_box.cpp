#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/dialogs.h"
#include "runtime/brisk.h"

int MsgBox(UINT flags, const char* title, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::vector<char> text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  return MessageBox(nullptr, text.data(), title, flags);
}
