// One gallery category: a header and an ordered list of owned entries.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "gallery/gallery_entry.h"

// Kinds of group the studio knows.
inline constexpr int kGalleryGroupFixed = 0;  // ready-made items
inline constexpr int kGalleryGroupUser = 1;   // the user's own items: renamed, removed, pasted into

class CGalleryGroup {
 public:
  CGalleryGroup() = default;
  CGalleryGroup(std::string name, std::string desc, int kind);
  virtual ~CGalleryGroup() = default;

  // The entry count is the length of the list, so the two never disagree.
  int EntryCount() const { return static_cast<int>(entries.size()); }

  std::string name;
  std::string desc;
  int kind = kGalleryGroupFixed;
  std::deque<std::unique_ptr<CGalleryEntry>> entries;
};
