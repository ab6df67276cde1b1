#include "gallery/gallery_pages.h"

namespace gallery {
namespace {

constexpr const char* kGalleryFileNames[kLastGalleryPage + 1] = {
    nullptr,
    "\\system\\Project.cfg",
    "\\system\\Object.cfg",
    "\\system\\Text.cfg",
    "\\system\\Material.cfg",
    "\\system\\Effect.cfg",
    "\\system\\Animation.cfg",
    "\\system\\Background.cfg",
    "\\system\\Light.cfg",
};

}  // namespace

const char* GalleryFileName(int page) {
  return page >= kFirstGalleryPage && page <= kLastGalleryPage ? kGalleryFileNames[page] : nullptr;
}

std::string GalleryFilePath(const std::string& appFolder, int page) {
  const char* name = GalleryFileName(page);
  return name ? appFolder + name : std::string();
}

}  // namespace gallery
