// A filter module for one format family, reading and writing through MagickCore. The family
// is chosen when the module is built (VX_FAMILY indexes kFamilies).
#include <magick/MagickCore.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "filter_file_io.h"
#include "imagelib/glib_records.h"
#include "magick_families.h"
#include "platform/image_limits.h"

#define VX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const vxmagick::Family& kFamily = vxmagick::kFamilies[VX_FAMILY];

void EnsureMagick() {
  static std::once_flag once;
  std::call_once(once, [] { MagickCoreGenesis(nullptr, MagickFalse); });
}

// Image info that names only the family's format: ImageMagick sees the file's bytes as a
// blob, never a path, so its file-name syntax (%d, [...], @) cannot act on user names.
ImageInfo* FamilyInfo(const void* blob, size_t size) {
  ImageInfo* info = AcquireImageInfo();
  std::snprintf(info->filename, sizeof info->filename, "%s:", kFamily.magick);
  std::snprintf(info->magick, sizeof info->magick, "%s", kFamily.magick);
  if (blob) SetImageInfoBlob(info, blob, size);
  return info;
}

void SetMessage(glib::ImageDataExchange* x, const std::string& text) {
  if (x->m_message) x->m_message->Assign(text.c_str());
}

std::string Reason(const ExceptionInfo* e, const char* fallback) {
  std::string text = kFamily.magick;
  text += ": ";
  text += e->reason ? e->reason : fallback;
  if (e->description) text += std::string(" (") + e->description + ")";
  return text;
}

struct Resources {
  explicit Resources(const std::vector<uint8_t>& file = {}) : info(FamilyInfo(file.data(), file.size())) {}
  ImageInfo* info;
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* images = nullptr;
  ~Resources() {
    if (images) DestroyImageList(images);
    DestroyImageInfo(info);
    DestroyExceptionInfo(exception);
  }
};

double Dpi(double resolution, ResolutionType units) {
  if (resolution <= 0.0) return glib::kDefaultResolution;
  return units == PixelsPerCentimeterResolution ? resolution * 2.54 : resolution;
}

// Pixels with alpha under half become the background colour with the transparent mark;
// the rest are blended over the background.
void ToPage(const std::vector<uint8_t>& bgra, uint32_t background, glib::RGB32* out) {
  const uint8_t bg[3] = {uint8_t(background >> 16), uint8_t(background >> 8), uint8_t(background)};
  for (size_t i = 0; i < bgra.size() / 4; ++i) {
    const uint8_t* p = &bgra[4 * i];
    if (p[3] < 128) {
      out[i] = glib::RGB32{bg[0], bg[1], bg[2], glib::kTransparentMark};
      continue;
    }
    uint8_t c[3];
    for (int k = 0; k < 3; ++k) c[k] = static_cast<uint8_t>((p[k] * p[3] + bg[k] * (255 - p[3]) + 127) / 255);
    out[i] = glib::RGB32{c[0], c[1], c[2], 0};
  }
}

bool LoadPages(Image* images, glib::ImageDataExchange* x, ExceptionInfo* exception) {
  for (Image* image = images; image; image = GetNextImageInList(image)) {
    uint64_t count = uint64_t(image->columns) * image->rows;
    if (count == 0 || count > platform::kMaxImagePixels) return SetMessage(x, std::string(kFamily.magick) + ": unsupported image size"), false;
    std::vector<uint8_t> bgra(count * 4);
    if (!ExportImagePixels(image, 0, 0, image->columns, image->rows, "BGRA", CharPixel, bgra.data(), exception))
      return SetMessage(x, Reason(exception, "cannot read the pixels")), false;
    // Some readers leave the opacity of an image without alpha undefined.
    if (!image->matte)
      for (size_t i = 3; i < bgra.size(); i += 4) bgra[i] = 255;
    glib::RGB32* pixels = x->m_allocPixels(static_cast<int>(count));
    if (!pixels) return SetMessage(x, std::string(kFamily.magick) + ": out of memory"), false;
    // The film's background is a COLORREF: 0x00BBGGRR.
    uint32_t bg = x->m_background;
    ToPage(bgra, (bg & 0xFF) << 16 | (bg & 0xFF00) | (bg >> 16 & 0xFF), pixels);
    glib::ImageDataExchange::Page page;
    page.pixels = pixels;
    page.width = static_cast<int>(image->columns);
    page.height = static_cast<int>(image->rows);
    size_t ticks = image->ticks_per_second ? image->ticks_per_second : 100;
    page.delay = static_cast<int>(image->delay * 100 / ticks);
    page.xResolution = Dpi(image->x_resolution, image->units);
    page.yResolution = Dpi(image->y_resolution, image->units);
    x->m_pages.Add(std::move(page));
  }
  return true;
}

void FreePagesFrom(glib::ImageDataExchange* x, unsigned first) {
  for (unsigned i = first; i < x->m_pages.GetCount(); ++i) glib::FreePixels(x->m_pages[i].pixels);
  x->m_pages.Reserve(first);
}

}  // namespace

VX_EXPORT int GetFilterInfo(FilterRegisterProc reg, gen::array_ptr<glib::FilterFormatDesc>* list) {
  glib::FilterFormatDesc* format = reg(kFamily.formatId, kFamily.headerBytes, kFamily.patternLength, kFamily.pattern,
                                       kFamily.extensions, kFamily.dialogFilter);
  if (format) {
    format->decideByExtension = kFamily.decideByExtension ? 1 : 0;
    list->Add(format);
  }
  return static_cast<int>(list->GetCount());
}

VX_EXPORT bool LoadImageData(char* path, glib::ImageDataExchange* x, int) {
  if (!path || !x || x->m_formatId != kFamily.formatId || !x->m_allocPixels) return false;
  EnsureMagick();
  std::vector<uint8_t> file;
  if (!vxfilter::ReadFileBytes(path, file) || file.empty())
    return SetMessage(x, std::string(kFamily.magick) + ": cannot read the file"), false;
  Resources r(file);
  r.images = BlobToImage(r.info, file.data(), file.size(), r.exception);
  if (!r.images) return SetMessage(x, Reason(r.exception, "cannot read the file")), false;
  const unsigned first = x->m_pages.GetCount();
  if (!LoadPages(r.images, x, r.exception)) {
    FreePagesFrom(x, first);
    return false;
  }
  return true;
}

VX_EXPORT bool GetFileInfo(const char* path, unsigned formatId, glib::IMGInfo** out) {
  if (!out) return false;
  *out = new glib::IMGInfo(formatId);
  if (!path || formatId != kFamily.formatId) return false;
  EnsureMagick();
  std::vector<uint8_t> file;
  if (!vxfilter::ReadFileBytes(path, file) || file.empty()) return false;
  Resources r(file);
  r.images = PingBlob(r.info, file.data(), file.size(), r.exception);
  if (!r.images) return false;
  (*out)->m_width = static_cast<int>(r.images->columns);
  (*out)->m_height = static_cast<int>(r.images->rows);
  (*out)->m_bitsPerPixel = static_cast<int>(r.images->depth * (r.images->colorspace == GRAYColorspace ? 1 : 3));
  (*out)->m_fileLength = static_cast<int>(file.size());
  return true;
}

#ifndef VX_READ_ONLY
namespace {

Image* MakeImage(const glib::ImageDataExchange::Page& page, ExceptionInfo* exception) {
  size_t count = size_t(page.width) * page.height;
  bool transparent = false;
  for (size_t i = 0; i < count && !transparent; ++i) transparent = page.pixels[i].reserved == glib::kTransparentMark;
  std::vector<uint8_t> bytes(count * (transparent ? 4 : 3));
  for (size_t i = 0; i < count; ++i) {
    const glib::RGB32& p = page.pixels[i];
    uint8_t* q = &bytes[i * (transparent ? 4 : 3)];
    q[0] = p.blue;
    q[1] = p.green;
    q[2] = p.red;
    if (transparent) q[3] = p.reserved == glib::kTransparentMark ? 0 : 255;
  }
  Image* image = ConstituteImage(size_t(page.width), size_t(page.height), transparent ? "BGRA" : "BGR", CharPixel,
                                 bytes.data(), exception);
  if (!image) return nullptr;
  image->delay = static_cast<size_t>(page.delay < 0 ? 0 : page.delay);
  image->ticks_per_second = 100;
  image->x_resolution = page.xResolution;
  image->y_resolution = page.yResolution;
  image->units = PixelsPerInchResolution;
  return image;
}

}  // namespace

VX_EXPORT bool SaveImageData(const char* path, glib::ImageDataExchange* x, glib::BaseFormatDesc*) {
  if (!path || !x || x->m_pages.GetCount() == 0) return false;
  EnsureMagick();
  Resources r;
  const MagickInfo* magick = GetMagickInfo(kFamily.magick, r.exception);
  // Formats of one picture per file take the first page only.
  unsigned pages = magick && GetMagickAdjoin(magick) ? x->m_pages.GetCount() : 1;
  for (unsigned i = 0; i < pages; ++i) {
    const auto& page = x->m_pages[i];
    if (!page.pixels || page.width <= 0 || page.height <= 0) return SetMessage(x, "no pixels to save"), false;
    Image* image = MakeImage(page, r.exception);
    if (!image) return SetMessage(x, Reason(r.exception, "cannot build the image")), false;
    AppendImageToList(&r.images, image);
  }
  for (Image* image = r.images; image; image = GetNextImageInList(image))
    CopyMagickString(image->magick, kFamily.magick, MaxTextExtent);
  r.info->adjoin = MagickTrue;
  size_t size = 0;
  void* blob = r.images->next ? ImagesToBlob(r.info, r.images, &size, r.exception)
                              : ImageToBlob(r.info, r.images, &size, r.exception);
  if (!blob || size == 0 || r.exception->severity >= ErrorException) {
    if (blob) RelinquishMagickMemory(blob);
    return SetMessage(x, Reason(r.exception, "cannot write the file")), false;
  }
  const bool written = vxfilter::WriteFileBytes(path, std::string_view(static_cast<const char*>(blob), size));
  RelinquishMagickMemory(blob);
  if (!written) return SetMessage(x, std::string(kFamily.magick) + ": cannot write the file"), false;
  return true;
}
#endif
