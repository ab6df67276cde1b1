// libFuzzer: .cur and .ico files of any bytes parse into frames whose pixels and masks fill
// their size, or are refused.
#include <cstddef>
#include <cstdint>

#include "gdi/icon.h"
#include "icon_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckIconObject(platform::gdi::ParseIconFile(data, size).get());
  return 0;
}
