// Copies, resized copies and compositing.
#include <string>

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
  // Replace: copy the source's colour and alpha over the overlapping rectangle.
  if (::CompositeImage(Im(canvas), CopyCompositeOp, Im(source), x, y) != MagickTrue) {
    Exception exception;
    InheritException(exception.get(), &Im(canvas)->exception);
    if (!exception.Failed("composite image")) detail::SetLastError("composite image failed");
    return false;
  }
  return true;
}

}  // namespace imaging
