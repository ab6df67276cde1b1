// Small generated files of rasterin's formats, and a way to decode them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imagelib/glib_records.h"
#include "readers.h"
#include "testsupport/temp_dir.h"

namespace rasterin::testing {

inline std::string Be16(unsigned v) { return {char(v >> 8), char(v)}; }
inline std::string Be32(uint32_t v) { return Be16(v >> 16) + Be16(v & 0xFFFF); }
inline std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

inline std::string GemFile(unsigned planes, unsigned width, unsigned height, const std::string& body,
                           unsigned patternLength = 1, unsigned version = 1) {
  return Be16(version) + Be16(8) + Be16(planes) + Be16(patternLength) + Be16(85) + Be16(85) + Be16(width) +
         Be16(height) + body;
}

inline std::string IffChunk(const std::string& id, const std::string& data) {
  std::string out = id + Be32(static_cast<uint32_t>(data.size())) + data;
  if (data.size() % 2) out.push_back('\0');
  return out;
}
inline std::string Bmhd(unsigned width, unsigned height, unsigned planes, unsigned compression) {
  return Be16(width) + Be16(height) + Be16(0) + Be16(0) + Bytes({int(planes), 0, int(compression), 0}) + Be16(0) +
         Bytes({1, 1}) + Be16(width) + Be16(height);
}
inline std::string IffFile(const std::string& type, const std::string& chunks) {
  return "FORM" + Be32(static_cast<uint32_t>(4 + chunks.size())) + type + chunks;
}

inline std::string SunFile(uint32_t width, uint32_t height, uint32_t depth, uint32_t type, uint32_t mapType,
                           const std::string& map, const std::string& data) {
  return Be32(0x59A66A95) + Be32(width) + Be32(height) + Be32(depth) + Be32(static_cast<uint32_t>(data.size())) +
         Be32(type) + Be32(mapType) + Be32(static_cast<uint32_t>(map.size())) + map + data;
}

inline std::string SgiHeader(unsigned storage, unsigned bpc, unsigned x, unsigned y, unsigned z,
                             unsigned magic = 474) {
  std::string h = Be16(magic) + Bytes({int(storage), int(bpc)}) + Be16(3) + Be16(x) + Be16(y) + Be16(z);
  h.resize(512, '\0');
  return h;
}

// The decoded page as 0x00RRGGBB values, top row first.
struct Decoded {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  std::string message;
  unsigned pages = 0;
};

// What is kept of the decoded page's pixels: all of them, or none once each was read (so that
// a page smaller than its size faults under the sanitizers) at a fraction of the cost.
enum class PagePixels { kKeep, kReadOnly };

// Decodes the file at `path`.
inline Decoded DecodeFile(unsigned formatId, const std::string& path, uint32_t background = 0x00FFFFFF,
                          glib::ImageDataExchange::ProgressProc progress = nullptr, void* context = nullptr,
                          PagePixels pixels = PagePixels::kKeep) {
  glib::ImageDataExchange x;
  gen::basic_string<char> message;
  x.m_formatId = formatId;
  x.m_allocPixels = &glib::AllocExchangePixels;
  x.m_message = &message;
  x.m_background = background;
  x.m_progress = progress;
  x.m_progressContext = context;
  Decoded out;
  out.ok = FindFormat(formatId)->load(path.c_str(), &x);
  out.message = message.c_str();
  out.pages = x.m_pages.GetCount();
  if (out.pages) {
    glib::ImageDataExchange::Page& page = x.m_pages[0];
    out.width = page.width;
    out.height = page.height;
    const size_t count = static_cast<size_t>(page.width) * page.height;
    if (pixels == PagePixels::kKeep) {
      out.pixels.resize(count);
      for (size_t i = 0; i < count; ++i) out.pixels[i] = glib::RgbFromPixel(page.pixels[i]);
    } else {
      volatile uint32_t read = 0;
      for (size_t i = 0; i < count; ++i) read = read ^ glib::RgbFromPixel(page.pixels[i]);
    }
    for (unsigned i = 0; i < out.pages; ++i) glib::FreePixels(x.m_pages[i].pixels);
  }
  return out;
}

inline Decoded Decode(unsigned formatId, const std::string& content, uint32_t background = 0x00FFFFFF,
                      glib::ImageDataExchange::ProgressProc progress = nullptr, void* context = nullptr) {
  testsupport::TempDir dir;
  return DecodeFile(formatId, dir.write("image.bin", content).string(), background, progress, context);
}

inline bool Info(unsigned formatId, const std::string& content, glib::IMGInfo& into) {
  testsupport::TempDir dir;
  return FindFormat(formatId)->info(dir.write("image.bin", content).string().c_str(), &into);
}

// One table row: a file and what it decodes to (pixels empty: only the result is checked).
struct Case {
  const char* name;
  std::string content;
  bool ok;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels = {};
};

}  // namespace rasterin::testing
