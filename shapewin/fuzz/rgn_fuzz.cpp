// libFuzzer: a .rgn cache file of any bytes beside its bitmap is refused or gives a region
// whose data reads back to the same region.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzzsupport/scratch_folder.h"
#include "shapewin/shapewin.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("LUMORA_DISPLAY", "headless", 1);
  // Any bytes: with no bitmap handle the cache is read without comparing pixels.
  fuzzsupport::WriteScratchFile("FACE.bmp", "BM");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::WriteScratchFile("FACE.rgn", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string folder = fuzzsupport::ScratchFolder().string();
  HRGN region = LoadCurRgn(folder.c_str(), "FACE.bmp", nullptr, nullptr, SHAPEWIN_KEY_CORNER, -1);
  if (!region) return 0;
  const DWORD bytes = GetRegionData(region, 0, nullptr);
  if (bytes == 0) __builtin_trap();
  std::vector<BYTE> stored(bytes);
  if (GetRegionData(region, bytes, reinterpret_cast<RGNDATA*>(stored.data())) != bytes) __builtin_trap();
  HRGN again = ExtCreateRegion(nullptr, bytes, reinterpret_cast<const RGNDATA*>(stored.data()));
  if (!again || !EqualRgn(region, again)) __builtin_trap();
  RECT box;
  GetRgnBox(region, &box);
  DeleteObject(again);
  DeleteObject(region);
  return 0;
}
