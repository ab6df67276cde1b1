// Merging one gallery into another, and rebuilding a gallery with its fixed groups first.
#pragma once

#include <string>
#include <vector>

#include "gallery/gallery.h"

namespace gallerymerge {

// A gallery that never rewrites its file: the inputs are only read, and only the explicit
// Write of the result writes.
class CMergeGallery : public CGallery {
 public:
  int SaveIfPathSet() override { return 1; }
};

// Merges a source gallery into a target: source groups join the target group of the same
// name (ignoring case) and kind, else become new groups; source entries overwrite the
// target entry with the same file (ignoring case), else are appended. Only groups and
// entries that the target had before the merge (of that group) are matched.
class CGalleryMerge {
 public:
  explicit CGalleryMerge(CGallery& target);

  void Merge(const CGallery& source);
  // 1-based number of the first matching pre-merge group; 0 when none.
  int FindGroupByNameAndKind(const char* name, int kind) const;
  // 1-based number of the first matching pre-merge entry of the group; 0 when none.
  int FindEntryByFile(int group, const char* file) const;

 private:
  void MergeGroup(const CGallery& source, int sourceGroup);

  CGallery& m_target;
  int m_groupsBefore = 0;
  int m_entriesBefore = 0;
};

void MergeGalleries(CGallery& target, const CGallery& source);

struct LeftOutGroup {
  std::string name;
  int kind = 0;
};

// Fills an empty result with the source's name and desc, then its groups of kind 0 and
// then of kind 1, each with all its entries. Groups of other kinds are not carried; they
// are returned so that the caller can report them.
std::vector<LeftOutGroup> RebuildByKind(CGallery& result, const CGallery& source);

}  // namespace gallerymerge
