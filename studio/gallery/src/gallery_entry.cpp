#include "gallery/gallery_entry.h"

#include <utility>

CGalleryEntry::CGalleryEntry(std::string desc, std::string file, std::string icon, std::string userData)
    : desc(std::move(desc)), file(std::move(file)), icon(std::move(icon)), user_data(std::move(userData)) {}
