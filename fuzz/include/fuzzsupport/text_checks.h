// Checks the targets share on fixed-size text fields filled from outside input.
#pragma once

#include <cstddef>
#include <cstring>

namespace fuzzsupport {

// Stops the run unless the field holds its terminating NUL.
template <size_t N>
void TrapUnlessEnded(const char (&text)[N]) {
  if (!std::memchr(text, 0, N)) __builtin_trap();
}

}  // namespace fuzzsupport
