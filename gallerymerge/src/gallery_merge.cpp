#include "gallerymerge/gallery_merge.h"

#include "platform/codepage.h"

namespace gallerymerge {
namespace {

using Text = char[gallery::kGalleryTextSize];

constexpr int kKindsCarried[] = {kGalleryGroupFixed, kGalleryGroupUser};

struct GroupHeader {
  Text name;
  Text desc;
  int entries = 0;
  int kind = 0;
};

struct EntryTexts {
  Text desc;
  Text file;
  Text icon;
  Text user;
};

bool ReadHeader(const CGallery& gallery, int group, GroupHeader* header) {
  return gallery.GetGroup(group, header->name, header->desc, &header->entries, &header->kind) != 0;
}

bool ReadEntry(const CGallery& gallery, int group, int entry, EntryTexts* texts) {
  return gallery.GetEntry(group, entry, texts->desc, texts->file, texts->icon, texts->user) != 0;
}

int GroupCount(const CGallery& gallery) {
  int count = 0;
  gallery.GetGroupCount(&count);
  return count;
}

}  // namespace

CGalleryMerge::CGalleryMerge(CGallery& target) : m_target(target) {}

int CGalleryMerge::FindGroupByNameAndKind(const char* name, int kind) const {
  GroupHeader header;
  for (int i = 1; i <= m_groupsBefore; ++i) {
    if (ReadHeader(m_target, i, &header) && header.kind == kind && lstrcmpi(header.name, name) == 0) return i;
  }
  return 0;
}

int CGalleryMerge::FindEntryByFile(int group, const char* file) const {
  if (group < 1 || group > GroupCount(m_target)) return 0;
  EntryTexts texts;
  for (int j = 1; j <= m_entriesBefore; ++j) {
    if (ReadEntry(m_target, group, j, &texts) && lstrcmpi(texts.file, file) == 0) return j;
  }
  return 0;
}

void CGalleryMerge::MergeGroup(const CGallery& source, int sourceGroup) {
  GroupHeader header;
  if (!ReadHeader(source, sourceGroup, &header)) return;
  int target = FindGroupByNameAndKind(header.name, header.kind);
  if (target == 0) {
    m_target.AddGroup(header.name, header.desc, header.kind);
    target = GroupCount(m_target);
  }
  m_entriesBefore = 0;
  m_target.GetEntryCount(target, &m_entriesBefore);
  EntryTexts texts;
  for (int j = 1; j <= header.entries; ++j) {
    if (!ReadEntry(source, sourceGroup, j, &texts)) continue;
    const int existing = FindEntryByFile(target, texts.file);
    if (existing) {
      m_target.SetEntry(target, existing, texts.desc, texts.file, texts.icon, texts.user);
    } else {
      m_target.AddEntry(target, texts.desc, texts.file, texts.icon, texts.user);
    }
  }
}

void CGalleryMerge::Merge(const CGallery& source) {
  m_groupsBefore = GroupCount(m_target);
  const int sourceGroups = GroupCount(source);
  for (int i = 1; i <= sourceGroups; ++i) MergeGroup(source, i);
}

void MergeGalleries(CGallery& target, const CGallery& source) { CGalleryMerge(target).Merge(source); }

std::vector<LeftOutGroup> RebuildByKind(CGallery& result, const CGallery& source) {
  result.SetInfo(source.GetName().c_str(), source.GetDesc().c_str());
  const int groups = GroupCount(source);
  GroupHeader header;
  EntryTexts texts;
  for (int kind : kKindsCarried) {
    for (int i = 1; i <= groups; ++i) {
      if (!ReadHeader(source, i, &header) || header.kind != kind) continue;
      result.AddGroup(header.name, header.desc, header.kind);
      const int added = GroupCount(result);
      for (int j = 1; j <= header.entries; ++j) {
        if (ReadEntry(source, i, j, &texts)) result.AddEntry(added, texts.desc, texts.file, texts.icon, texts.user);
      }
    }
  }
  std::vector<LeftOutGroup> leftOut;
  for (int i = 1; i <= groups; ++i) {
    if (ReadHeader(source, i, &header) && header.kind != kGalleryGroupFixed && header.kind != kGalleryGroupUser) {
      leftOut.push_back({header.name, header.kind});
    }
  }
  return leftOut;
}

}  // namespace gallerymerge
