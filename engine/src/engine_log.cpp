#include "engine_log.h"

#include <cstdarg>
#include <cstdio>

#include "platform/system.h"

namespace engine {

void EngineLog(const char* format, ...) {
  char line[512] = "Pictor2: ";
  constexpr size_t kPrefix = 9;
  va_list args;
  va_start(args, format);
  std::vsnprintf(line + kPrefix, sizeof line - kPrefix - 1, format, args);
  va_end(args);
  size_t length = 0;
  while (line[length]) ++length;
  line[length] = '\n';
  line[length + 1] = '\0';
  OutputDebugString(line);
}

}  // namespace engine
