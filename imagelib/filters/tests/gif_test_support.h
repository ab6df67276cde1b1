// Decoding GIF bytes into comparable pages.
#pragma once

#include <string>
#include <vector>

#include "gif_codec.h"

namespace giftest {

// A pixel as 0x00RRGGBB, with 0x01000000 added when it carries the transparent mark.
inline uint32_t Value(glib::RGB32 p) {
  return glib::RgbFromPixel(p) | (p.reserved == glib::kTransparentMark ? 0x01000000u : 0u);
}

struct Page {
  int width, height, delay;
  std::vector<uint32_t> pixels;
  bool operator==(const Page&) const = default;
};

struct Result {
  bool ok;
  std::vector<Page> pages;
  std::string message;
};

inline Result DecodeBytes(const std::string& bytes, uint32_t background = 0x00FFFFFF) {
  glib::ImageDataExchange x;
  gen::basic_string<char> message;
  x.m_formatId = glib::kGifFormatId;
  x.m_allocPixels = &glib::AllocExchangePixels;
  x.m_message = &message;
  x.m_background = background;
  Result r;
  r.ok = vxgif::DecodeGif(std::vector<uint8_t>(bytes.begin(), bytes.end()), &x);
  r.message = message.c_str();
  for (unsigned i = 0; i < x.m_pages.GetCount(); ++i) {
    auto& page = x.m_pages[i];
    Page p{page.width, page.height, page.delay, {}};
    for (int k = 0; k < page.width * page.height; ++k) p.pixels.push_back(Value(page.pixels[k]));
    r.pages.push_back(std::move(p));
    glib::FreePixels(page.pixels);
  }
  return r;
}

}  // namespace giftest
