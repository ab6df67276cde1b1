// The file paths of a scene record that a packed project carries (model, background, flat
// object picture and mask, texture, bump, opacity map, transparency image), as pointers into
// the record; text-animation models are rebuilt, never carried.
#pragma once

#include <vector>

#include "records/image_desc.h"

std::vector<char*> ProjectResourcePaths(ImageDesc* d);
