// vxgif: the GIF filter module. Loads every frame; saves with the colour count and the
// optimise switch of the GIF save options.
#include <cstdio>
#include <vector>

#include "filter_file_io.h"
#include "gif_codec.h"

#define VX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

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
  if (!vxfilter::ReadFileBytes(path, bytes)) {
    SetMessage(x, "GIF: cannot read the file");
    return false;
  }
  return vxgif::DecodeGif(bytes, x);
}

VX_EXPORT bool GetFileInfo(const char* path, unsigned formatId, glib::IMGInfo** out) {
  if (!out) return false;
  *out = new glib::IMGInfo(formatId);
  std::vector<uint8_t> bytes;
  if (formatId != glib::kGifFormatId || !vxfilter::ReadFileBytes(path, bytes) || bytes.size() < 13) return false;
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
  if (!vxfilter::WriteFileBytes(path, bytes)) {
    SetMessage(x, "GIF: cannot write the file");
    return false;
  }
  return true;
}
