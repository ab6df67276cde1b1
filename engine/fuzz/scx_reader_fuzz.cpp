// libFuzzer: .scx files of any bytes are refused with a reason or read whole; what is read
// writes back to bytes that read the same.
#include <cstddef>
#include <cstdint>

#include "scx_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Model model;
  std::string error;
  if (!engine::ReadScx(data, size, model, error)) {
    if (error.empty() || !model.meshes.empty()) __builtin_trap();
    return 0;
  }
  const std::vector<uint8_t> bytes = engine::WriteScx(model);
  engine::Model again;
  if (!engine::ReadScx(bytes.data(), bytes.size(), again, error)) __builtin_trap();
  if (engine::WriteScx(again) != bytes) __builtin_trap();
  return 0;
}
