// libFuzzer: a skin of any bytes, with any bitmap under the image names it gives, loads into a
// content window or is refused with a loader code; nothing is left open either way.
//
// Input: one flag byte (bit 0: build the window region and its .rgn file), two bytes of .cnt
// length (little-endian), the .cnt, then the bitmap's bytes; without them a small valid
// bitmap stands in.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzzsupport/scratch_folder.h"
#include "skinframe/cnt_format.h"
#include "skinframe/content.h"
#include "skinframe/content_error.h"
#include "testsupport/pixel_model.h"

namespace {

// The image name at the given offset of the .cnt as the loader reads it, blanks trimmed.
std::string ImageName(std::string_view cnt, size_t at) {
  if (cnt.size() < at + CNT_IMAGE_NAME_SIZE) return "";
  std::string name(cnt.substr(at, CNT_IMAGE_NAME_SIZE));
  name = name.c_str();
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

const std::string& StandInBitmap() {
  static const std::string bytes = testsupport::BmpBytes(
      {{"mmmmmmmm", "mbbbbbbm", "mbggggbm", "mbggggbm", "mbbbbbbm", "mmmmmmmm"},
       {{'m', RGB(255, 0, 255)}, {'b', RGB(20, 40, 200)}, {'g', RGB(0, 160, 60)}}});
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("LUMORA_DISPLAY", "headless", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const bool regions = data[0] & 1;
  const size_t cntSize = std::min<size_t>(data[1] | data[2] << 8, size - 3);
  const std::string_view cnt(reinterpret_cast<const char*>(data + 3), cntSize);
  const std::string_view rest(reinterpret_cast<const char*>(data + 3 + cntSize), size - 3 - cntSize);
  const std::string_view bitmap = rest.empty() ? std::string_view(StandInBitmap()) : rest;

  fuzzsupport::EmptyScratchFolder();
  fuzzsupport::WriteScratchFile("Skin.cnt", cnt);
  const size_t names = sizeof(CNT_HEADER) + sizeof(CNT_CHUNK);
  for (size_t at : {names, names + CNT_IMAGE_NAME_SIZE}) {
    const std::string name = ImageName(cnt, at) + ".bmp";
    if (fuzzsupport::PlainName(name)) fuzzsupport::WriteScratchFile(name, bitmap);
  }

  const std::string folder = fuzzsupport::ScratchFolder().string();
  CContent content;
  try {
    content.Create(nullptr, 0, 0, WS_POPUP, folder.c_str(), "Skin.cnt", folder.c_str(), ".bmp",
                   regions ? 0 : CNT_REGION_NONE);
  } catch (const CContentError& error) {
    if (error.m_code < 0 || error.m_code > CNTERR_WINDOW) __builtin_trap();
  }
  content.Close();
  return 0;
}
