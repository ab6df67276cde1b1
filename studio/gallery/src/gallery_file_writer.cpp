#include "gallery_file_writer.h"

#include "gallery_keys.h"
#include "platform/files.h"
#include "system_error.h"

namespace gallery {
namespace {

// Tries this many names for the file written beside the target.
constexpr int kTempNameTries = 100;

void AddLine(std::string* out, const std::string& key, const std::string& value) {
  out->append(key).append("=").append(value).append("\n");
}

GalleryError WriteError(std::string message) { return {GalleryStatus::WriteFailed, std::move(message), {}, {}}; }

HANDLE CreateTempBeside(const std::string& path, std::string* tempPath) {
  for (int n = 0; n < kTempNameTries; ++n) {
    *tempPath = path + ".~" + std::to_string(n);
    HANDLE file = CreateFile(tempPath->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    DWORD wrote = 0;
    if (!WriteFile(file, text.data() + done, static_cast<DWORD>(text.size() - done), &wrote, nullptr) || wrote == 0) {
      return false;
    }
    done += wrote;
  }
  return FlushFileBuffers(file) != FALSE;
}

}  // namespace

std::string GalleryFileWriter::Format(const CGallery& gallery) {
  std::string out = std::string("[") + kGallerySection + "]\n";
  AddLine(&out, kKeyName, gallery.m_name);
  AddLine(&out, kKeyDesc, gallery.m_desc);
  AddLine(&out, kKeyGroupCount, std::to_string(gallery.m_groups.size()));
  int i = 0;
  for (const auto& group : gallery.m_groups) {
    ++i;
    AddLine(&out, GroupKey(i, kGroupName), group->name);
    AddLine(&out, GroupKey(i, kGroupDesc), group->desc);
    AddLine(&out, GroupKey(i, kGroupEntryCount), std::to_string(group->EntryCount()));
    AddLine(&out, GroupKey(i, kGroupKind), std::to_string(group->kind));
  }
  i = 0;
  for (const auto& group : gallery.m_groups) {
    out.append("[").append(GroupSection(++i)).append("]\n");
    int j = 0;
    for (const auto& entry : group->entries) {
      ++j;
      AddLine(&out, EntryKey(j, kEntryDesc), entry->desc);
      AddLine(&out, EntryKey(j, kEntryFile), entry->file);
      AddLine(&out, EntryKey(j, kEntryIcon), entry->icon);
      AddLine(&out, EntryKey(j, kEntryUserData), entry->user_data);
    }
  }
  return out;
}

GalleryError GalleryFileWriter::Write(const CGallery& gallery, const char* path) {
  const std::string target = path ? path : "";
  if (target.empty()) return WriteError("no file name to write the gallery to");
  const DWORD attributes = GetFileAttributes(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return WriteError("cannot write gallery \"" + target + "\": it is a folder");
  }
  std::string tempPath;
  HANDLE file = CreateTempBeside(target, &tempPath);
  if (file == INVALID_HANDLE_VALUE) return WriteError(WithLastError("cannot create a file beside \"" + target + "\""));
  const bool written = WriteAll(file, Format(gallery));
  GalleryError error;
  if (!written) error = WriteError(WithLastError("cannot write gallery \"" + target + "\""));
  if (!CloseHandle(file) && written) error = WriteError(WithLastError("cannot write gallery \"" + target + "\""));
  // The old file stays read-only unless the new one is ready to take its place.
  if (error.status == GalleryStatus::Ok && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_READONLY)) {
    SetFileAttributes(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  }
  if (error.status == GalleryStatus::Ok && !MoveFileEx(tempPath.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    error = WriteError(WithLastError("cannot replace gallery \"" + target + "\""));
  }
  if (error.status != GalleryStatus::Ok) DeleteFile(tempPath.c_str());
  return error;
}

}  // namespace gallery
