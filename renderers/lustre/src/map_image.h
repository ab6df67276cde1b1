// Map images (bump and reflection maps) read through the image library.
#pragma once

#include <cstdint>

// The file's first frame as blue, green, red, alpha bytes on the process heap (the caller
// frees it with HeapFree); width, height and 32 bits are written out. NULL when the name is
// NULL or the file cannot be read.
uint8_t* LoadMapImage(const char* name, int* width, int* height, int* bits);
