// Debugger output: the studio's only diagnostic channel.
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/system.h"

namespace {

struct DebugSink {
  std::mutex lock;
  PlatformDebugOutputHook hook = nullptr;
  void* context = nullptr;
};

DebugSink& Sink() {
  static auto* sink = new DebugSink;
  return *sink;
}

}  // namespace

extern "C" void OutputDebugString(LPCSTR text) {
  if (!text) return;
  const char* enabled = std::getenv("LUMORA_DEBUG");
  if (enabled && *enabled) std::fputs(text, stderr);
  DebugSink& sink = Sink();
  std::lock_guard guard(sink.lock);
  if (sink.hook) sink.hook(text, sink.context);
}

extern "C" void PlatformSetDebugOutputHook(PlatformDebugOutputHook hook, void* context) {
  DebugSink& sink = Sink();
  std::lock_guard guard(sink.lock);
  sink.hook = hook;
  sink.context = context;
}
