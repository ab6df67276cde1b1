#include "gallery/gallery_group.h"

#include <utility>

CGalleryGroup::CGalleryGroup(std::string name, std::string desc, int kind)
    : name(std::move(name)), desc(std::move(desc)), kind(kind) {}
