// The gallery file of each item page.
#pragma once

#include <string>

namespace gallery {

// Item pages with a gallery, by PageId: 1 Project to 8 Light.
inline constexpr int kFirstGalleryPage = 1;
inline constexpr int kLastGalleryPage = 8;

// The page's gallery file below the program folder ("\system\Project.cfg"); null for a page
// without a gallery.
const char* GalleryFileName(int page);

// The program folder followed by the page's file name; empty for a page without a gallery.
std::string GalleryFilePath(const std::string& appFolder, int page);

}  // namespace gallery
