// File references inside a StyleRecord: a 32-bit handle naming one of the studio's path
// buffers, which the engine and the renderers resolve with Ptr32Get.
#pragma once

#include <cstddef>
#include <cstdint>

// The handle of `buffer` (of `size` bytes), registered on first use.
int32_t PathReference(char* buffer, size_t size);

template <size_t N>
int32_t PathReference(char (&buffer)[N]) {
  return PathReference(buffer, N);
}
