#include "gallery_file_reader.h"

#include <cstring>
#include <memory>

#include "gallery_keys.h"
#include "platform/files.h"
#include "system_error.h"

namespace gallery {
namespace {

// Index files are a few kilobytes; anything far larger is not one.
constexpr DWORD kMaxFileSize = 64u << 20;

std::vector<std::string_view> SplitLines(std::string_view content) {
  std::vector<std::string_view> lines;
  while (!content.empty()) {
    size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    content.remove_prefix(end + 1);
  }
  return lines;
}

bool IsSectionHeader(std::string_view line) {
  return line.size() >= 2 && line.front() == '[' && line.back() == ']' && line.find('=') == std::string_view::npos;
}

// Sections in file order: the gallery section is 0, group i's section is i, anything else -1.
int SectionOrder(std::string_view section) {
  if (section == kGallerySection) return 0;
  constexpr std::string_view kPrefix = "group";
  if (section.substr(0, kPrefix.size()) != kPrefix) return -1;
  const int number = ParseGalleryNumber(section.substr(kPrefix.size()));
  return number > 0 && GroupSection(number) == section ? number : -1;
}

// A header that ends the search for a key of `current`: the header of a later or unknown
// section. Headers of the current and earlier sections (stale lines of a file whose counts
// disagree with its contents) are passed over.
bool EndsSection(std::string_view header, const std::string& current) {
  const int order = SectionOrder(header.substr(1, header.size() - 2));
  return order < 0 || order > SectionOrder(current);
}

struct HandleCloser {
  void operator()(void* handle) const { CloseHandle(handle); }
};

}  // namespace

GalleryFileReader::GalleryFileReader(std::string_view content) : m_lines(SplitLines(content)) {}

GalleryError GalleryFileReader::Load(const char* path, std::string* content) {
  const std::string name = path ? path : "";
  const DWORD attributes = name.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributes(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return {GalleryStatus::NotFound, "gallery file \"" + name + "\" does not exist", {}, {}};
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    return {GalleryStatus::CannotOpen, "gallery file \"" + name + "\" is a folder", {}, {}};
  }
  HANDLE raw = CreateFile(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
  if (raw == INVALID_HANDLE_VALUE) {
    return {GalleryStatus::CannotOpen, WithLastError("cannot open gallery file \"" + name + "\""), {}, {}};
  }
  std::unique_ptr<void, HandleCloser> file(raw);
  DWORD high = 0;
  const DWORD size = GetFileSize(raw, &high);
  if (high != 0 || size > kMaxFileSize) {
    return {GalleryStatus::CannotOpen, "gallery file \"" + name + "\" is too large to be a gallery", {}, {}};
  }
  content->assign(size, '\0');
  DWORD done = 0;
  while (done < size) {
    DWORD got = 0;
    if (!ReadFile(raw, content->data() + done, size - done, &got, nullptr)) {
      return {GalleryStatus::CannotOpen, WithLastError("cannot read gallery file \"" + name + "\""), {}, {}};
    }
    if (got == 0) break;
    done += got;
  }
  content->resize(done);
  return {};
}

bool GalleryFileReader::Fail(GalleryStatus status, const std::string& section, const std::string& key,
                             std::string message) {
  m_error = GalleryError{status, std::move(message), section, key};
  return false;
}

void GalleryFileReader::EnterSection(const std::string& section) {
  if (section == m_section) return;
  m_section = section;
  // The line passed over is taken to be the section's header, whatever it holds.
  if (m_next < m_lines.size()) ++m_next;
}

bool GalleryFileReader::ReadKey(const std::string& section, const std::string& key, std::string* value) {
  EnterSection(section);
  while (m_next < m_lines.size()) {
    const std::string_view line = m_lines[m_next++];
    if (IsSectionHeader(line)) {
      if (!EndsSection(line, section)) continue;
      --m_next;  // the next section starts here
      break;
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || line.substr(0, equals) != key) continue;
    const std::string text(line.substr(equals + 1));
    // A value must be a text the model can hold, or it would not survive being written back.
    std::string problem = text.find('\0') != std::string::npos ? "holds a zero byte" : CheckGalleryText(text.c_str());
    if (!problem.empty()) {
      return Fail(GalleryStatus::BadValue, section, key,
                  "line " + std::to_string(m_next) + ": value of \"" + key + "\" in [" + section + "]: " + problem);
    }
    *value = text;
    return true;
  }
  return Fail(GalleryStatus::MissingKey, section, key,
              "key \"" + key + "\" is missing from section [" + section + "]");
}

bool GalleryFileReader::ReadNumber(const std::string& section, const std::string& key, int* value) {
  std::string text;
  if (!ReadKey(section, key, &text)) return false;
  *value = ParseGalleryNumber(text);
  return true;
}

bool GalleryFileReader::ReadGroupHeaders(CGallery& gallery, int groupCount, std::vector<int>* entryCounts) {
  for (int i = 1; i <= groupCount; ++i) {
    auto group = std::make_unique<CGalleryGroup>();
    int entryCount = 0;
    if (!ReadKey(kGallerySection, GroupKey(i, kGroupName), &group->name) ||
        !ReadKey(kGallerySection, GroupKey(i, kGroupDesc), &group->desc) ||
        !ReadNumber(kGallerySection, GroupKey(i, kGroupEntryCount), &entryCount) ||
        !ReadNumber(kGallerySection, GroupKey(i, kGroupKind), &group->kind)) {
      return false;
    }
    entryCounts->push_back(entryCount);
    gallery.m_groups.push_back(std::move(group));
  }
  return true;
}

bool GalleryFileReader::ReadGroupEntries(CGalleryGroup& group, int number, int entryCount) {
  const std::string section = GroupSection(number);
  // Every group's header is passed, also an empty group's.
  EnterSection(section);
  for (int j = 1; j <= entryCount; ++j) {
    auto entry = std::make_unique<CGalleryEntry>();
    if (!ReadKey(section, EntryKey(j, kEntryDesc), &entry->desc) ||
        !ReadKey(section, EntryKey(j, kEntryFile), &entry->file) ||
        !ReadKey(section, EntryKey(j, kEntryIcon), &entry->icon) ||
        !ReadKey(section, EntryKey(j, kEntryUserData), &entry->user_data)) {
      return false;
    }
    group.entries.push_back(std::move(entry));
  }
  return true;
}

GalleryError GalleryFileReader::ReadInto(CGallery& gallery) {
  int groupCount = 0;
  std::vector<int> entryCounts;
  bool ok = ReadKey(kGallerySection, kKeyName, &gallery.m_name) &&
            ReadKey(kGallerySection, kKeyDesc, &gallery.m_desc) &&
            ReadNumber(kGallerySection, kKeyGroupCount, &groupCount) &&
            ReadGroupHeaders(gallery, groupCount, &entryCounts);
  for (size_t i = 0; ok && i < entryCounts.size(); ++i) {
    ok = ReadGroupEntries(*gallery.m_groups[i], static_cast<int>(i + 1), entryCounts[i]);
  }
  return m_error;
}

}  // namespace gallery
