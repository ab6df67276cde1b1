// What ready-made gallery content must hold to so that the studio's browsers and library
// treat it right: names without "#" (library numbering cuts there), "\usr\" (the delete
// guard takes such items for the user's) or "=" (the index file's separator); file and icon
// paths of at most 51 characters (what a drag carries); no file or icon shared between
// entries (deleting a category deletes every entry's files); at most 25 Effect items (the
// style table's slots).
#pragma once

#include <string>
#include <vector>

#include "manifest.h"

namespace thumbgen {

inline constexpr size_t kMaxGalleryPath = 51;
inline constexpr size_t kMaxEffectItems = 25;

// Every breach, one line each; empty when the content keeps every rule.
std::vector<std::string> ContentRuleBreaches(const std::vector<GalleryManifest>& galleries);
// Throws std::runtime_error listing the breaches.
void CheckContentRules(const std::vector<GalleryManifest>& galleries);

}  // namespace thumbgen
