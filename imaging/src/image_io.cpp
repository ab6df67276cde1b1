// Reading and writing image files. Bytes move through the platform's file layer and reach
// ImageMagick as memory blobs, so a path is never parsed by ImageMagick's file-name syntax.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "image_format.h"
#include "magick.h"
#include "platform/files.h"

namespace imaging {
namespace {

using detail::Exception;
using detail::SetLastError;

bool ReadWholeFile(const char* path, std::vector<unsigned char>& bytes) {
  FILE* file = FOpenPath(path, "rb");
  if (!file) {
    SetLastError(std::string("cannot open ") + path);
    return false;
  }
  unsigned char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  const bool failed = std::ferror(file);
  std::fclose(file);
  if (failed || bytes.empty()) {
    SetLastError(std::string(failed ? "cannot read " : "empty file ") + path);
    return false;
  }
  return true;
}

bool WriteWholeFile(const char* path, const void* data, size_t size) {
  FILE* file = FOpenPath(path, "wb");
  if (!file) {
    SetLastError(std::string("cannot create ") + path);
    return false;
  }
  const bool written = std::fwrite(data, 1, size, file) == size;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    SetLastError(std::string("cannot write ") + path);
    return false;
  }
  return true;
}

// Image info for a blob: a neutral file name that carries only a recognised extension, so
// formats without a signature are found, signatures still win, and nothing else of the
// real name is interpreted.
ImageInfo* BlobInfo(const char* path, const void* blob, size_t size) {
  ImageInfo* info = AcquireImageInfo();
  const char* hint = detail::HintForPath(path);
  if (hint) std::snprintf(info->filename, sizeof(info->filename), "image.%s", hint);
  SetImageInfoBlob(info, blob, size);
  return info;
}

// Damaged files can decode to frames without pixels; callers rely on real sizes.
bool AllFramesHavePixels(const ::Image* image) {
  for (const ::Image* frame = image; frame; frame = frame->next) {
    if (frame->columns == 0 || frame->rows == 0) return false;
  }
  return true;
}

}  // namespace

Image* ReadImage(const char* path) {
  if (!detail::EnsureStarted()) return nullptr;
  std::vector<unsigned char> bytes;
  if (!path || !ReadWholeFile(path, bytes)) return nullptr;
  ImageInfo* info = BlobInfo(path, bytes.data(), bytes.size());
  Exception exception;
  SetImageInfo(info, 0, exception.get());
  if (!detail::IsReadableCoder(info->magick)) {
    SetLastError(std::string("not a supported image file: ") + path);
    DestroyImageInfo(info);
    return nullptr;
  }
  ::Image* image = BlobToImage(info, bytes.data(), bytes.size(), exception.get());
  DestroyImageInfo(info);
  if (exception.Failed(path) || !image) {
    if (image) DestroyImageList(image);
    if (!exception.Failed(path)) SetLastError(std::string("cannot decode ") + path);
    return nullptr;
  }
  if (!AllFramesHavePixels(image)) {
    SetLastError(std::string("damaged image file: ") + path);
    DestroyImageList(image);
    return nullptr;
  }
  return detail::Wrap(image);
}

bool WriteImage(Image* image, const char* path, const WriteOptions* options) {
  if (!image || !path || !detail::EnsureStarted()) return false;
  const char* writer = detail::WriterForPath(path);
  if (!writer) {
    SetLastError(std::string("unknown image file type: ") + path);
    return false;
  }
  ImageInfo* info = AcquireImageInfo();
  std::snprintf(info->magick, sizeof(info->magick), "%s", writer);
  ::Image* frames = detail::Im(image);
  std::snprintf(frames->magick, sizeof(frames->magick), "%s", writer);
  info->adjoin = MagickTrue;
  if (options && options->quality > 0) info->quality = static_cast<size_t>(options->quality);
  if (options && options->progressive) info->interlace = PlaneInterlace;
  Exception exception;
  size_t size = 0;
  // ImageToBlob writes one frame; a list goes through ImagesToBlob.
  void* blob = frames->next ? ImagesToBlob(info, frames, &size, exception.get())
                            : ImageToBlob(info, frames, &size, exception.get());
  DestroyImageInfo(info);
  if (exception.Failed(path) || !blob || size == 0) {
    if (blob) RelinquishMagickMemory(blob);
    else if (!exception.Failed(path)) SetLastError(std::string("cannot encode ") + path);
    return false;
  }
  const bool written = WriteWholeFile(path, blob, size);
  RelinquishMagickMemory(blob);
  return written;
}

}  // namespace imaging
