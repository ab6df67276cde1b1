// Writes a gallery as its index file.
#pragma once

#include <string>

#include "gallery/gallery.h"

namespace gallery {

class GalleryFileWriter {
 public:
  // The file's whole text, lines ended by LF.
  static std::string Format(const CGallery& gallery);
  // Writes beside the target and renames over it, so a failed write leaves the old file
  // whole. A read-only target loses that attribute first.
  static GalleryError Write(const CGallery& gallery, const char* path);
};

}  // namespace gallery
