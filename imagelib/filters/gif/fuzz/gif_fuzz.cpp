// libFuzzer: a GIF of any bytes decodes to whole-canvas pages of one size, or is refused with
// a message and no page; the pages that decode encode again and decode to as many pages.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gif_codec.h"

namespace {

void FreePages(glib::ImageDataExchange& x) {
  for (unsigned i = 0; i < x.m_pages.GetCount(); ++i) glib::FreePixels(x.m_pages[i].pixels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  glib::ImageDataExchange x;
  gen::basic_string<char> message;
  x.m_allocPixels = &glib::AllocExchangePixels;
  x.m_message = &message;
  x.m_background = 0x00FFFFFF;
  const std::vector<uint8_t> file(data, data + size);
  if (!vxgif::DecodeGif(file, &x)) {
    if (x.m_pages.GetCount() != 0 || message.c_str()[0] == '\0') __builtin_trap();
    return 0;
  }
  const unsigned pages = x.m_pages.GetCount();
  if (pages == 0) __builtin_trap();
  uint64_t total = 0;
  for (unsigned i = 0; i < pages; ++i) {
    const glib::ImageDataExchange::Page& page = x.m_pages[i];
    if (page.width != x.m_pages[0].width || page.height != x.m_pages[0].height || !page.pixels) __builtin_trap();
    total += static_cast<uint64_t>(page.width) * page.height;
  }
  if (total > vxgif::kMaxTotalPixels) __builtin_trap();
  if (total <= 1 << 16) {
    std::string encoded, error;
    vxgif::EncodeOptions options;
    options.optimise = (size & 1) != 0;
    if (!vxgif::EncodeGif(x, options, encoded, error)) __builtin_trap();
    glib::ImageDataExchange again;
    gen::basic_string<char> againMessage;
    again.m_allocPixels = &glib::AllocExchangePixels;
    again.m_message = &againMessage;
    if (!vxgif::DecodeGif(std::vector<uint8_t>(encoded.begin(), encoded.end()), &again)) __builtin_trap();
    if (again.m_pages.GetCount() != pages) __builtin_trap();
    FreePages(again);
  }
  FreePages(x);
  return 0;
}
