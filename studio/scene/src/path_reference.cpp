#include "scene/path_reference.h"

#include <vector>

#include "platform/ptr32.h"

namespace {

struct Registered {
  char* buffer;
  uint32_t handle;
};

// The studio has a handful of path buffers; each keeps one handle for the whole run.
std::vector<Registered>& Registry() {
  static std::vector<Registered> registry;
  return registry;
}

}  // namespace

int32_t PathReference(char* buffer, size_t size) {
  for (Registered& entry : Registry()) {
    if (entry.buffer != buffer) continue;
    if (Ptr32Get(entry.handle) == buffer) return static_cast<int32_t>(entry.handle);
    entry.handle = Ptr32Register(buffer, size);
    return static_cast<int32_t>(entry.handle);
  }
  const uint32_t handle = Ptr32Register(buffer, size);
  Registry().push_back({buffer, handle});
  return static_cast<int32_t>(handle);
}
