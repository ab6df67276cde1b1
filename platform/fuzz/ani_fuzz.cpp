// libFuzzer: .ani files of any bytes parse into frames whose pixels fill their size and whose
// step sequence names existing frames, or are refused.
#include <cstddef>
#include <cstdint>

#include "gdi/icon.h"
#include "icon_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckIconObject(platform::gdi::ParseAniFile(data, size).get());
  return 0;
}
