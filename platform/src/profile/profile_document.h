// The lines of one profile (.ini) file, kept as written so that edits keep comments, order and
// spelling of everything they do not touch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ProfileLine {
  enum Kind { kOther, kSection, kEntry };
  std::string text;       // as written, without the line break
  std::string lineBreak;  // as written: "\r\n", "\n", or "" for a last line without one
  Kind kind = kOther;
  std::string name;   // section name or key, trimmed
  std::string value;  // entry value, trimmed, quotes kept
  bool hasValue = false;  // false for an entry line without "="
};

class ProfileDocument {
 public:
  static ProfileDocument Parse(std::string_view text);
  std::string Serialize() const;

  // The first entry `key` of the first section `section` that has one; null when there is none.
  const ProfileLine* FindEntry(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const;
  // Section names (first spelling, each once) and the keys of a section (each once), in file order.
  std::vector<std::string> SectionNames() const;
  std::vector<std::string> Keys(std::string_view section) const;
  // The entry lines of a section as "key=value" (or "key" alone), comments left out.
  std::vector<std::string> SectionLines(std::string_view section) const;

  // Edits; each returns whether the document changed.
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);
  bool ReplaceSection(std::string_view section, const std::vector<std::string>& lines);

 private:
  // [first, last) line ranges of the sections named `section`, body only (after the header).
  std::vector<std::pair<size_t, size_t>> Bodies(std::string_view section) const;
  size_t AppendSection(std::string_view section);
  void InsertLine(size_t at, ProfileLine line);

  std::vector<ProfileLine> lines_;
  std::string lineBreak_ = "\r\n";
};

// Removes one pair of matching surrounding quotes ('...' or "...").
std::string_view Unquoted(std::string_view value);

}  // namespace platform
