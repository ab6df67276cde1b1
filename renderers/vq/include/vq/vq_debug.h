// The kit's one diagnostic channel. Every kit and renderer message goes through
// vqDebugPrintf, which writes "VQ:", the text and a line break to the debugger output.
#pragma once

// Receives each of the three pieces of a message instead of the debugger output.
typedef void (*VQ_DEBUGHOOK)(const char* text, void* user);

void vqDebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Routes messages to `hook` (NULL restores the debugger output). For tests and tools.
void vqSetDebugHook(VQ_DEBUGHOOK hook, void* user);

// Source-unit names in "(%s:%d)" failure messages: the context layer and the utility layer.
#define VQ_UNIT_HAL "Rnd_hal"
#define VQ_UNIT_UTIL "vqUtil"
