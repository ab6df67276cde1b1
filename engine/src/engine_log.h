// The engine's debug lines, through the platform's debugger output.
#pragma once

namespace engine {

// printf-style; prefixed with "Pictor2: " and ended with a newline.
void EngineLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
