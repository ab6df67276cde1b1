// A page's gallery: named, ordered groups of entries, mirrored by one index file.
//
// Group and entry numbers are 1-based. An operation refuses (returns 0, changes nothing) a
// number out of range or a text the index file cannot carry (over 255 characters or holding
// a line break). A change to a gallery bound to a file (read from it) rewrites the whole
// file; when that save fails the change stays in memory and the operation returns 0 with
// LastError() saying why. Out texts are buffers of gallery::kGalleryTextSize bytes.
#pragma once

#include <deque>
#include <initializer_list>
#include <memory>
#include <string>

#include "gallery/gallery_entry.h"
#include "gallery/gallery_group.h"
#include "gallery/gallery_status.h"
#include "gallery/gallery_text.h"

namespace gallery {
class GalleryFileReader;
class GalleryFileWriter;
}  // namespace gallery

// What CountFileUses compares.
inline constexpr int kGalleryUsesFile = 1;
inline constexpr int kGalleryUsesIcon = 2;

class CGallery {
 public:
  CGallery() = default;
  virtual ~CGallery() = default;
  CGallery(const CGallery&) = delete;
  CGallery& operator=(const CGallery&) = delete;

  // Reads an index file. 0 when the path does not exist or cannot be read (gallery
  // unchanged) and when the file is damaged: then the gallery holds what was read before
  // the damage and is bound to no file, so changes cannot overwrite the file.
  int Read(const char* path);
  // Writes the whole gallery; the old file is replaced only once the new one is complete.
  int Write(const char* path);
  // Writes to the bound path; 1 without writing when the gallery is bound to none.
  virtual int SaveIfPathSet();
  void Clear();

  int GetGroupCount(int* count) const;
  int GetGroup(int group, char* name, char* desc, int* entryCount, int* kind) const;
  int AddGroup(const char* name, const char* desc, const int& kind);
  // Refuses a group with entries when the low byte of onlyIfEmpty is set.
  int DeleteGroup(int group, int onlyIfEmpty);
  int SetGroup(int group, const char* name, const char* desc);

  int GetEntryCount(int group, int* count) const;
  int GetEntry(int group, int entry, char* desc, char* file, char* icon, char* userData) const;
  // Puts a new entry at position 1..count, moving the one there and all after it back.
  int InsertEntry(int group, int position, const char* desc, const char* file, const char* icon,
                  const char* userData);
  int SetEntry(int group, int entry, const char* desc, const char* file, const char* icon, const char* userData);
  int AddEntry(int group, const char* desc, const char* file, const char* icon, const char* userData);
  int DeleteEntry(int group, int entry);
  // Entries of all groups whose file (kGalleryUsesFile) or icon (kGalleryUsesIcon) equals name,
  // ignoring case.
  int CountFileUses(int which, const char* name) const;

  const std::string& GetName() const { return m_name; }
  const std::string& GetDesc() const { return m_desc; }
  const std::string& GetPath() const { return m_path; }
  int SetInfo(const char* name, const char* desc);

  const GalleryError& LastError() const { return m_lastError; }

 protected:
  int Fail(GalleryStatus status, std::string message) const;
  int Saved();

 private:
  CGalleryGroup* FindGroup(int group) const;
  CGalleryEntry* FindEntry(int group, int entry) const;
  int CheckTexts(std::initializer_list<const char*> texts) const;

  std::string m_name;
  std::string m_desc;
  std::string m_path;
  std::deque<std::unique_ptr<CGalleryGroup>> m_groups;
  mutable GalleryError m_lastError;

  friend class gallery::GalleryFileReader;
  friend class gallery::GalleryFileWriter;
};
