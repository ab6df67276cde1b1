#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "vq/vq_debug.h"

// The platform's debugger output, bound when platform.so is loaded in the process; a kit
// built without it (tools, some tests) writes to stderr when LUMORA_DEBUG is set.
extern "C" __attribute__((weak, visibility("default"))) void OutputDebugString(const char* text);

namespace {

VQ_DEBUGHOOK g_hook = nullptr;
void* g_hookUser = nullptr;

void Emit(const char* text) {
  if (g_hook) {
    g_hook(text, g_hookUser);
  } else if (OutputDebugString) {
    OutputDebugString(text);
  } else if (std::getenv("LUMORA_DEBUG")) {
    std::fputs(text, stderr);
  }
}

}  // namespace

void vqSetDebugHook(VQ_DEBUGHOOK hook, void* user) {
  g_hook = hook;
  g_hookUser = user;
}

void vqDebugPrintf(const char* format, ...) {
  char text[256];  // longer messages are cut at 255 characters
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Emit("VQ:");
  Emit(text);
  Emit("\n");
}
