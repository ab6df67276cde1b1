// libFuzzer: a hand-over block of any bytes, size and tag is refused, or read as a text that
// ends within its buffer and is the block up to its first NUL.
//
// Input: one byte of dwData, then the block.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "shell/hand_over.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t blockSize = size - 1;
  // An exact-size copy so that a read past the block is seen.
  std::unique_ptr<uint8_t[]> block(new uint8_t[blockSize ? blockSize : 1]);
  if (blockSize) std::memcpy(block.get(), data + 1, blockSize);
  COPYDATASTRUCT cds{data[0], static_cast<DWORD>(blockSize), blockSize ? block.get() : nullptr};
  char line[kHandOverSize + 1];
  std::memset(line, 0x7F, sizeof line);
  if (!HandOverText(&cds, line)) {
    if (data[0] == 0 && blockSize > 0 && blockSize <= kHandOverSize) __builtin_trap();
    return 0;
  }
  if (data[0] != 0 || blockSize > kHandOverSize) __builtin_trap();
  const size_t length = strnlen(line, sizeof line);
  if (length > kHandOverSize) __builtin_trap();
  const void* nul = std::memchr(block.get(), 0, blockSize);
  const size_t expected = nul ? static_cast<const uint8_t*>(nul) - block.get() : blockSize;
  if (length != expected || std::memcmp(line, block.get(), length) != 0) __builtin_trap();
  return 0;
}
