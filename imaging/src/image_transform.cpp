// Copies, resized copies and compositing.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "magick.h"

namespace imaging {
namespace {

using detail::Exception;
using detail::Im;
using detail::Wrap;

// One frame of a list, as a result of the library.
Image* Result(::Image* image, Exception& exception, const char* what) {
  if (exception.Failed(what)) {
    if (image) DestroyImageList(image);
    return nullptr;
  }
  if (!image) {
    detail::SetLastError(std::string(what) + " failed");
    return nullptr;
  }
  return Wrap(image);
}

bool SizeOk(const Image* image, int w, int h) {
  if (image && w > 0 && h > 0) return true;
  detail::SetLastError("bad image or size");
  return false;
}

// Replace: the source's colour and alpha overwrite the overlapping rectangle. Moved as
// 16-bit samples, which keeps every quantum of this build exactly.
bool ReplaceRectangle(::Image* canvas, const ::Image* source, int x, int y) {
  const long left = std::max<long>(x, 0), top = std::max<long>(y, 0);
  const long right = std::min<long>(static_cast<long>(canvas->columns), x + static_cast<long>(source->columns));
  const long bottom = std::min<long>(static_cast<long>(canvas->rows), y + static_cast<long>(source->rows));
  if (left >= right || top >= bottom) return true;
  const size_t w = static_cast<size_t>(right - left), h = static_cast<size_t>(bottom - top);
  std::vector<uint16_t> samples(w * h * 4);
  Exception exception;
  const MagickBooleanType exported = ExportImagePixels(source, left - x, top - y, w, h, "BGRA", ShortPixel,
                                                       samples.data(), exception.get());
  if (exception.Failed("composite image") || exported != MagickTrue) return false;
  // Without an alpha channel the opacity words are not kept up (a scaled picture holds
  // leftovers there): such a source is opaque.
  if (!source->matte) {
    for (size_t i = 3; i < samples.size(); i += 4) samples[i] = 0xFFFF;
  }
  if (source->matte && !canvas->matte) SetImageAlphaChannel(canvas, OpaqueAlphaChannel);
  if (ImportImagePixels(canvas, left, top, w, h, "BGRA", ShortPixel, samples.data()) != MagickTrue) {
    detail::SetLastError("composite image failed");
    return false;
  }
  return true;
}

}  // namespace

Image* CloneImage(const Image* image) {
  if (!image) return nullptr;
  Exception exception;
  return Result(::CloneImage(Im(image), 0, 0, MagickTrue, exception.get()), exception, "clone image");
}

Image* ScaleImage(const Image* image, int w, int h) {
  if (!SizeOk(image, w, h)) return nullptr;
  Exception exception;
  return Result(::ScaleImage(Im(image), w, h, exception.get()), exception, "scale image");
}

Image* ZoomImage(const Image* image, int w, int h) {
  if (!SizeOk(image, w, h)) return nullptr;
  Exception exception;
  const ::Image* source = Im(image);
  return Result(::ResizeImage(source, w, h, source->filter, source->blur, exception.get()), exception,
                "zoom image");
}

bool CompositeImage(Image* canvas, int op, const Image* source, int x, int y) {
  if (!canvas || !source) {
    detail::SetLastError("composite without an image");
    return false;
  }
  if (op != COMPOSITE_REPLACE) {
    detail::SetLastError("unsupported composite operator");
    return false;
  }
  return ReplaceRectangle(Im(canvas), Im(source), x, y);
}

}  // namespace imaging
