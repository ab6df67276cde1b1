// libFuzzer: a file of any bytes through one rasterin reader (RASTERIN_FUZZ_FORMAT) and its
// information call: refused with a message, or one whole page whose block holds its size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzzsupport/scratch_folder.h"
#include "imagelib/glib_records.h"
#include "reader_frame.h"
#include "readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::WriteScratchFile("image.bin", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string path = (fuzzsupport::ScratchFolder() / "image.bin").string();
  const rasterin::FormatEntry* format = rasterin::FindFormat(RASTERIN_FUZZ_FORMAT);
  if (!format) __builtin_trap();

  glib::ImageDataExchange x;
  gen::basic_string<char> message;
  x.m_formatId = RASTERIN_FUZZ_FORMAT;
  x.m_allocPixels = &glib::AllocExchangePixels;
  x.m_message = &message;
  x.m_background = 0x00FFFFFF;
  const bool loaded = format->load(path.c_str(), &x);
  const unsigned pages = x.m_pages.GetCount();
  if (loaded && pages != 1) __builtin_trap();
  if (!loaded && pages != 0) __builtin_trap();
  for (unsigned i = 0; i < pages; ++i) {
    glib::ImageDataExchange::Page& page = x.m_pages[i];
    if (page.width <= 0 || page.height <= 0 || !page.pixels) __builtin_trap();
    // Touch the last pixel: the block must hold the whole page.
    volatile uint8_t last = page.pixels[static_cast<size_t>(page.width) * page.height - 1].reserved;
    (void)last;
    glib::FreePixels(page.pixels);
  }
  glib::IMGInfo info(0);
  format->info(path.c_str(), &info);
  return 0;
}
