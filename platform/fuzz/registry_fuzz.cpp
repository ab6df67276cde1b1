// libFuzzer: registry store text of any bytes parses as far as it is valid; what was read
// writes to text that reads back whole to the same keys and values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "registry/registry_text.h"

namespace {

bool Same(const platform::RegistryTree& a, const platform::RegistryTree& b) {
  if (a.keys.size() != b.keys.size()) return false;
  for (size_t k = 0; k < a.keys.size(); ++k) {
    const platform::RegistryKey& x = a.keys[k];
    const platform::RegistryKey& y = b.keys[k];
    if (x.path != y.path || x.values.size() != y.values.size()) return false;
    for (size_t v = 0; v < x.values.size(); ++v) {
      if (x.values[v].name != y.values[v].name || x.values[v].type != y.values[v].type ||
          x.values[v].data != y.values[v].data) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::RegistryTree tree;
  platform::ParseRegistryText(std::string_view(reinterpret_cast<const char*>(data), size), &tree);
  for (const platform::RegistryKey& key : tree.keys) {
    if (!tree.Find(key.path)) __builtin_trap();
  }
  const std::string text = platform::FormatRegistryText(tree);
  platform::RegistryTree again;
  if (platform::ParseRegistryText(text, &again) != 0) __builtin_trap();
  if (!Same(tree, again)) __builtin_trap();
  return 0;
}
