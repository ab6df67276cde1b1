// vxgif: the GIF filter module. Loads every frame; saves with the colour count and the
// optimise switch of the GIF save options.
#include <cstdio>
#include <vector>

#include "gif_codec.h"
#include "platform/files.h"

#define VX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

bool ReadFile(const char* path, std::vector<uint8_t>& bytes) {
  FILE* file = path ? FOpenPath(path, "rb") : nullptr;
  if (!file) return false;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

bool WriteFile(const char* path, const std::string& bytes) {
  FILE* file = path ? FOpenPath(path, "wb") : nullptr;
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

void SetMessage(glib::ImageDataExchange* x, const char* text) {
  if (x->m_message) x->m_message->Assign(text);
}

}  // namespace

VX_EXPORT int GetFilterInfo(FilterRegisterProc reg, gen::array_ptr<glib::FilterFormatDesc>* list) {
  if (glib::FilterFormatDesc* format = reg(glib::kGifFormatId, 6, -1, "GIF8[7,9]a", "gif", "|GIF - CompuServe|*.gif"))
    list->Add(format);
  return static_cast<int>(list->GetCount());
}

VX_EXPORT bool LoadImageData(char* path, glib::ImageDataExchange* x, int) {
  std::vector<uint8_t> bytes;
  if (!x || x->m_formatId != glib::kGifFormatId || !x->m_allocPixels) return false;
  if (!ReadFile(path, bytes)) {
    SetMessage(x, "GIF: cannot read the file");
    return false;
  }
  return vxgif::DecodeGif(bytes, x);
}

VX_EXPORT bool GetFileInfo(const char* path, unsigned formatId, glib::IMGInfo** out) {
  if (!out) return false;
  *out = new glib::IMGInfo(formatId);
  std::vector<uint8_t> bytes;
  if (formatId != glib::kGifFormatId || !ReadFile(path, bytes) || bytes.size() < 13) return false;
  (*out)->m_width = bytes[6] | bytes[7] << 8;
  (*out)->m_height = bytes[8] | bytes[9] << 8;
  (*out)->m_bitsPerPixel = (bytes[10] & 0x80) ? (bytes[10] & 7) + 1 : 8;
  (*out)->m_fileLength = static_cast<int>(bytes.size());
  return true;
}

VX_EXPORT bool SaveImageData(const char* path, glib::ImageDataExchange* x, glib::BaseFormatDesc* options) {
  if (!x) return false;
  vxgif::EncodeOptions encode;
  if (auto* gif = dynamic_cast<glib::GIFSave*>(options)) {
    encode.colours = gif->m_colorCount;
    encode.optimise = gif->m_optimize != 0;
  }
  std::string bytes, error;
  if (!vxgif::EncodeGif(*x, encode, bytes, error)) {
    SetMessage(x, error.c_str());
    return false;
  }
  if (!WriteFile(path, bytes)) {
    SetMessage(x, "GIF: cannot write the file");
    return false;
  }
  return true;
}
