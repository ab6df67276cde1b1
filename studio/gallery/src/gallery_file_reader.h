// Reads the gallery index file into a gallery.
//
// The lookup only moves forward: entering a section passes over one line, its header, and a
// key is looked for from there up to the header of a later section, so a key missing from
// its own section is never taken from the next. Keys are case-sensitive; a line's key is the
// text before its first "=", so values may hold "=". Lines may end in LF or CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gallery/gallery.h"

namespace gallery {

class GalleryFileReader {
 public:
  explicit GalleryFileReader(std::string_view content);

  // The whole file at a Windows-style path; NotFound or CannotOpen on failure.
  static GalleryError Load(const char* path, std::string* content);

  // Fills a cleared gallery; on a damaged file it stops and keeps what it read so far.
  GalleryError ReadInto(CGallery& gallery);

 private:
  void EnterSection(const std::string& section);
  bool ReadKey(const std::string& section, const std::string& key, std::string* value);
  bool ReadNumber(const std::string& section, const std::string& key, int* value);
  bool Fail(GalleryStatus status, const std::string& section, const std::string& key, std::string message);
  bool ReadGroupHeaders(CGallery& gallery, int groupCount, std::vector<int>* entryCounts);
  bool ReadGroupEntries(CGalleryGroup& group, int number, int entryCount);

  std::vector<std::string_view> m_lines;
  size_t m_next = 0;
  std::string m_section;
  GalleryError m_error;
};

}  // namespace gallery
