// A filter module for a tiny test format: "FAKE", a frame count, then per frame width,
// height and delay bytes followed by red, green, blue bytes per pixel.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "imagelib/glib_records.h"
#include "platform/files.h"

namespace {

std::vector<unsigned char> ReadAll(const char* path) {
  std::vector<unsigned char> bytes;
  FILE* file = FOpenPath(path, "rb");
  if (!file) return bytes;
  int c;
  while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
  std::fclose(file);
  return bytes;
}

bool Decode(const char* path, glib::ImageDataExchange* x, unsigned maxFrames) {
  std::vector<unsigned char> b = ReadAll(path);
  if (b.size() < 5 || std::memcmp(b.data(), "FAKE", 4) != 0) {
    if (x->m_message) x->m_message->Assign("FAKE: bad file");
    return false;
  }
  size_t at = 5;
  for (unsigned f = 0; f < b[4] && f < maxFrames; ++f) {
    if (at + 3 > b.size()) return false;
    int w = b[at], h = b[at + 1], delay = b[at + 2];
    at += 3;
    if (at + static_cast<size_t>(w) * h * 3 > b.size()) return false;
    glib::RGB32* pixels = x->m_allocPixels(w * h);
    if (!pixels) return false;
    for (int i = 0; i < w * h; ++i, at += 3) pixels[i] = glib::RGB32{b[at + 2], b[at + 1], b[at], 0};
    glib::ImageDataExchange::Page page;
    page.pixels = pixels;
    page.width = w;
    page.height = h;
    page.delay = delay;
    page.xResolution = 96.0 + f;
    x->m_pages.Add(std::move(page));
  }
  return true;
}

}  // namespace

extern "C" bool LoadImageData(char* path, glib::ImageDataExchange* x, int) { return Decode(path, x, 255); }

extern "C" bool LoadImageThumbnail(const char* path, glib::ImageDataExchange* x) {
  return Decode(path, x, std::strstr(path, "nopage") ? 0 : 1);
}

extern "C" bool GetFileInfo(const char* path, unsigned formatId, glib::IMGInfo** out) {
  *out = new glib::IMGInfo(formatId);
  std::vector<unsigned char> b = ReadAll(path);
  if (b.size() < 8) return false;
  (*out)->m_width = b[5];
  (*out)->m_height = b[6];
  (*out)->m_fileLength = static_cast<int>(b.size());
  return true;
}

// Writes the pages and records the resolutions it was given in a text file beside it.
extern "C" bool SaveImageData(const char* path, glib::ImageDataExchange* x, glib::BaseFormatDesc*) {
  FILE* file = FOpenPath(path, "wb");
  if (!file) return false;
  std::string out = "FAKE";
  out.push_back(static_cast<char>(x->m_pages.GetCount()));
  for (unsigned i = 0; i < x->m_pages.GetCount(); ++i) {
    const auto& page = x->m_pages[i];
    out.push_back(static_cast<char>(page.width));
    out.push_back(static_cast<char>(page.height));
    out.push_back(static_cast<char>(page.delay));
    for (int p = 0; p < page.width * page.height; ++p) {
      out.push_back(static_cast<char>(page.pixels[p].red));
      out.push_back(static_cast<char>(page.pixels[p].green));
      out.push_back(static_cast<char>(page.pixels[p].blue));
    }
  }
  bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  return std::fclose(file) == 0 && ok;
}

extern "C" int GetFilterInfo(FilterRegisterProc reg, gen::array_ptr<glib::FilterFormatDesc>* list) {
  list->Add(reg(100, 4, -1, "FAKE", "fak\nfk2", "|Fake|*.fak;*.fk2"));
  glib::FilterFormatDesc* weak = reg(101, 2, 2, "\x00\x01", "\nwea", "|Weak|*.wea");
  weak->decideByExtension = 1;
  list->Add(weak);
  list->Add(reg(0x8005, 4, -1, "HIGH", "hig", "|High|*.hig"));
  return static_cast<int>(list->GetCount());
}
