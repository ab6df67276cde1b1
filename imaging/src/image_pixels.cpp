// Pixel transfer between images and byte buffers, and images made from pixels.
#include <string>

#include "magick.h"

namespace imaging {
namespace {

using detail::Exception;
using detail::Im;

bool RectInside(const ::Image* image, int x, int y, int w, int h) {
  if (x < 0 || y < 0 || w <= 0 || h <= 0) return false;
  return static_cast<size_t>(x) + static_cast<size_t>(w) <= image->columns &&
         static_cast<size_t>(y) + static_cast<size_t>(h) <= image->rows;
}

bool CheckTransfer(const ::Image* image, int x, int y, int w, int h, const char* map, const void* pixels) {
  if (!image || !pixels || !detail::IsKnownMap(map)) {
    detail::SetLastError("bad pixel transfer arguments");
    return false;
  }
  if (!RectInside(image, x, y, w, h)) {
    detail::SetLastError("pixel rectangle outside the image");
    return false;
  }
  return true;
}

}  // namespace

bool ExportPixels(const Image* image, int x, int y, int w, int h, const char* map, void* pixels) {
  if (!CheckTransfer(Im(image), x, y, w, h, map, pixels)) return false;
  Exception exception;
  const MagickBooleanType done =
      ExportImagePixels(Im(image), x, y, w, h, map, CharPixel, pixels, exception.get());
  return !exception.Failed("export pixels") && done == MagickTrue;
}

bool ImportPixels(Image* image, int x, int y, int w, int h, const char* map, const void* pixels) {
  if (!CheckTransfer(Im(image), x, y, w, h, map, pixels)) return false;
  if (ImportImagePixels(Im(image), x, y, w, h, map, CharPixel, pixels) != MagickTrue) {
    detail::SetLastError("import pixels failed");
    return false;
  }
  return true;
}

Image* CreateImage(int w, int h, const char* map, const void* pixels) {
  if (!detail::EnsureStarted()) return nullptr;
  if (w <= 0 || h <= 0 || !pixels || !detail::IsKnownMap(map)) {
    detail::SetLastError("bad image size or pixel map");
    return nullptr;
  }
  Exception exception;
  ::Image* image = ConstituteImage(w, h, map, CharPixel, pixels, exception.get());
  if (exception.Failed("create image") || !image) {
    if (image) DestroyImage(image);
    return nullptr;
  }
  return detail::Wrap(image);
}

}  // namespace imaging
