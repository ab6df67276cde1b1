// libFuzzer: a gallery index file of any bytes reads whole or stops with what it read so far;
// every group and entry it holds answers within the text buffers, and what was read writes to
// a file that reads back to the same groups and entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzzsupport/scratch_folder.h"
#include "gallery/gallery.h"

namespace {

// Every text of the gallery, in order, as its getters return them.
std::vector<std::string> Texts(const CGallery& gallery) {
  std::vector<std::string> texts{gallery.GetName(), gallery.GetDesc()};
  int groups = 0;
  if (!gallery.GetGroupCount(&groups)) __builtin_trap();
  for (int g = 1; g <= groups; ++g) {
    char name[gallery::kGalleryTextSize], desc[gallery::kGalleryTextSize];
    int entries = 0, kind = 0;
    if (!gallery.GetGroup(g, name, desc, &entries, &kind)) __builtin_trap();
    texts.insert(texts.end(), {name, desc, std::to_string(entries), std::to_string(kind)});
    for (int e = 1; e <= entries; ++e) {
      char text[4][gallery::kGalleryTextSize];
      if (!gallery.GetEntry(g, e, text[0], text[1], text[2], text[3])) __builtin_trap();
      texts.insert(texts.end(), {text[0], text[1], text[2], text[3]});
    }
  }
  return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::EmptyScratchFolder();
  fuzzsupport::WriteScratchFile("Gallery.cfg", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string input = (fuzzsupport::ScratchFolder() / "Gallery.cfg").string();
  const std::string output = (fuzzsupport::ScratchFolder() / "Written.cfg").string();
  CGallery gallery;
  gallery.Read(input.c_str());
  const std::vector<std::string> texts = Texts(gallery);
  if (!gallery.Write(output.c_str())) return 0;
  CGallery again;
  if (!again.Read(output.c_str())) __builtin_trap();
  if (Texts(again) != texts) __builtin_trap();
  return 0;
}
