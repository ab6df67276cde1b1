#include "gallery/gallery.h"

#include <string>
#include <utility>

#include "gallery_file_reader.h"
#include "gallery_file_writer.h"
#include "platform/codepage.h"

namespace {

std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

std::string Range(const char* what, int number, int count) {
  return std::string(what) + " " + std::to_string(number) + " is not between 1 and " + std::to_string(count);
}

}  // namespace

int CGallery::Fail(GalleryStatus status, std::string message) const {
  m_lastError = GalleryError{status, std::move(message), {}, {}};
  return 0;
}

int CGallery::Saved() {
  m_lastError = GalleryError{};
  return SaveIfPathSet();
}

CGalleryGroup* CGallery::FindGroup(int group) const {
  const int count = static_cast<int>(m_groups.size());
  if (group < 1 || group > count) {
    Fail(GalleryStatus::BadNumber, Range("group", group, count));
    return nullptr;
  }
  return m_groups[group - 1].get();
}

CGalleryEntry* CGallery::FindEntry(int group, int entry) const {
  CGalleryGroup* owner = FindGroup(group);
  if (!owner) return nullptr;
  if (entry < 1 || entry > owner->EntryCount()) {
    Fail(GalleryStatus::BadNumber, Range("entry", entry, owner->EntryCount()));
    return nullptr;
  }
  return owner->entries[entry - 1].get();
}

int CGallery::CheckTexts(std::initializer_list<const char*> texts) const {
  for (const char* text : texts) {
    std::string problem = gallery::CheckGalleryText(text);
    if (!problem.empty()) return Fail(GalleryStatus::BadText, "cannot store \"" + Text(text).substr(0, 40) + "\": " + problem);
  }
  return 1;
}

int CGallery::Read(const char* path) {
  std::string content;
  GalleryError error = gallery::GalleryFileReader::Load(path, &content);
  if (error.status != GalleryStatus::Ok) {
    m_lastError = error;
    return 0;
  }
  Clear();
  error = gallery::GalleryFileReader(content).ReadInto(*this);
  m_lastError = error;
  if (error.status != GalleryStatus::Ok) return 0;
  m_path = Text(path);
  return 1;
}

int CGallery::Write(const char* path) {
  GalleryError error = gallery::GalleryFileWriter::Write(*this, path);
  m_lastError = error;
  return error.status == GalleryStatus::Ok ? 1 : 0;
}

int CGallery::SaveIfPathSet() {
  if (m_path.empty()) return 1;
  return Write(m_path.c_str());
}

void CGallery::Clear() {
  m_groups.clear();
  m_name.clear();
  m_desc.clear();
  m_path.clear();
}

int CGallery::GetGroupCount(int* count) const {
  if (count) *count = static_cast<int>(m_groups.size());
  return 1;
}

int CGallery::GetGroup(int group, char* name, char* desc, int* entryCount, int* kind) const {
  const CGalleryGroup* found = FindGroup(group);
  if (!found) return 0;
  gallery::CopyGalleryText(name, found->name);
  gallery::CopyGalleryText(desc, found->desc);
  if (entryCount) *entryCount = found->EntryCount();
  if (kind) *kind = found->kind;
  return 1;
}

int CGallery::AddGroup(const char* name, const char* desc, const int& kind) {
  if (!CheckTexts({name, desc})) return 0;
  m_groups.push_back(std::make_unique<CGalleryGroup>(Text(name), Text(desc), kind));
  return Saved();
}

int CGallery::DeleteGroup(int group, int onlyIfEmpty) {
  const CGalleryGroup* found = FindGroup(group);
  if (!found) return 0;
  if ((onlyIfEmpty & 0xFF) && found->EntryCount() > 0) {
    return Fail(GalleryStatus::BadNumber, "group " + std::to_string(group) + " is not empty");
  }
  m_groups.erase(m_groups.begin() + (group - 1));
  return Saved();
}

int CGallery::SetGroup(int group, const char* name, const char* desc) {
  CGalleryGroup* found = FindGroup(group);
  if (!found || !CheckTexts({name, desc})) return 0;
  found->name = Text(name);
  found->desc = Text(desc);
  return Saved();
}

int CGallery::GetEntryCount(int group, int* count) const {
  const CGalleryGroup* found = FindGroup(group);
  if (!found) return 0;
  if (count) *count = found->EntryCount();
  return 1;
}

int CGallery::GetEntry(int group, int entry, char* desc, char* file, char* icon, char* userData) const {
  const CGalleryEntry* found = FindEntry(group, entry);
  if (!found) return 0;
  gallery::CopyGalleryText(desc, found->desc);
  gallery::CopyGalleryText(file, found->file);
  gallery::CopyGalleryText(icon, found->icon);
  gallery::CopyGalleryText(userData, found->user_data);
  return 1;
}

int CGallery::InsertEntry(int group, int position, const char* desc, const char* file, const char* icon,
                          const char* userData) {
  if (!FindEntry(group, position) || !CheckTexts({desc, file, icon, userData})) return 0;
  auto& entries = m_groups[group - 1]->entries;
  entries.insert(entries.begin() + (position - 1),
                 std::make_unique<CGalleryEntry>(Text(desc), Text(file), Text(icon), Text(userData)));
  return Saved();
}

int CGallery::SetEntry(int group, int entry, const char* desc, const char* file, const char* icon,
                       const char* userData) {
  CGalleryEntry* found = FindEntry(group, entry);
  if (!found || !CheckTexts({desc, file, icon, userData})) return 0;
  *found = CGalleryEntry(Text(desc), Text(file), Text(icon), Text(userData));
  return Saved();
}

int CGallery::AddEntry(int group, const char* desc, const char* file, const char* icon, const char* userData) {
  CGalleryGroup* found = FindGroup(group);
  if (!found || !CheckTexts({desc, file, icon, userData})) return 0;
  found->entries.push_back(std::make_unique<CGalleryEntry>(Text(desc), Text(file), Text(icon), Text(userData)));
  return Saved();
}

int CGallery::DeleteEntry(int group, int entry) {
  if (!FindEntry(group, entry)) return 0;
  auto& entries = m_groups[group - 1]->entries;
  entries.erase(entries.begin() + (entry - 1));
  return Saved();
}

int CGallery::CountFileUses(int which, const char* name) const {
  if ((which != kGalleryUsesFile && which != kGalleryUsesIcon) || !name) return 0;
  int uses = 0;
  for (const auto& group : m_groups) {
    for (const auto& entry : group->entries) {
      const std::string& text = which == kGalleryUsesFile ? entry->file : entry->icon;
      if (lstrcmpi(text.c_str(), name) == 0) ++uses;
    }
  }
  return uses;
}

int CGallery::SetInfo(const char* name, const char* desc) {
  if (!CheckTexts({name, desc})) return 0;
  m_name = Text(name);
  m_desc = Text(desc);
  return Saved();
}
