#include "profile/profile_document.h"

#include <algorithm>
#include <unordered_set>

#include "files/ascii_case.h"

namespace platform {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

ProfileLine ClassifyLine(std::string text, bool first) {
  ProfileLine line;
  line.text = std::move(text);
  std::string_view body = line.text;
  if (first && body.substr(0, kByteOrderMark.size()) == kByteOrderMark) body.remove_prefix(kByteOrderMark.size());
  body = Trim(body);
  if (body.empty() || body.front() == ';') return line;
  if (body.front() == '[') {
    size_t close = body.find(']');
    line.kind = ProfileLine::kSection;
    line.name = Trim(body.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return line;
  }
  line.kind = ProfileLine::kEntry;
  size_t equals = body.find('=');
  line.hasValue = equals != std::string_view::npos;
  line.name = Trim(body.substr(0, equals));
  if (line.hasValue) line.value = Trim(body.substr(equals + 1));
  return line;
}

ProfileLine EntryLine(std::string_view key, std::string_view value) {
  return ClassifyLine(std::string(key) + "=" + std::string(value), false);
}

// Names in first spelling, each once however it is cased.
class DistinctNames {
 public:
  void add(const std::string& name) {
    if (seen_.insert(ToUpperAscii(name)).second) names_.push_back(name);
  }
  std::vector<std::string> take() { return std::move(names_); }

 private:
  std::unordered_set<std::string> seen_;
  std::vector<std::string> names_;
};

}  // namespace

std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

ProfileDocument ProfileDocument::Parse(std::string_view text) {
  ProfileDocument document;
  size_t firstBreak = text.find('\n');
  if (firstBreak != std::string_view::npos && (firstBreak == 0 || text[firstBreak - 1] != '\r')) {
    document.lineBreak_ = "\n";
  }
  document.lines_.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    std::string lineBreak = end < text.size() ? "\n" : "";
    if (!lineBreak.empty() && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
      lineBreak = "\r\n";
    }
    document.lines_.push_back(ClassifyLine(std::string(line), start == 0));
    document.lines_.back().lineBreak = lineBreak;
    start = end + 1;
  }
  return document;
}

std::string ProfileDocument::Serialize() const {
  // Lines keep their own breaks; a last line without one gets the file's usual break once
  // something follows it.
  std::string text;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::string& lineBreak = lines_[i].lineBreak;
    text += lines_[i].text;
    text += (lineBreak.empty() && i + 1 < lines_.size()) ? lineBreak_ : lineBreak;
  }
  return text;
}

std::vector<std::pair<size_t, size_t>> ProfileDocument::Bodies(std::string_view section) const {
  std::vector<std::pair<size_t, size_t>> bodies;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != ProfileLine::kSection || !EqualsIgnoreCase(lines_[i].name, section)) continue;
    size_t end = i + 1;
    while (end < lines_.size() && lines_[end].kind != ProfileLine::kSection) ++end;
    bodies.emplace_back(i + 1, end);
  }
  return bodies;
}

const ProfileLine* ProfileDocument::FindEntry(std::string_view section, std::string_view key) const {
  for (auto [first, last] : Bodies(section)) {
    for (size_t i = first; i < last; ++i) {
      if (lines_[i].kind == ProfileLine::kEntry && EqualsIgnoreCase(lines_[i].name, key)) return &lines_[i];
    }
  }
  return nullptr;
}

bool ProfileDocument::HasSection(std::string_view section) const { return !Bodies(section).empty(); }

std::vector<std::string> ProfileDocument::SectionNames() const {
  DistinctNames names;
  for (const ProfileLine& line : lines_) {
    if (line.kind == ProfileLine::kSection) names.add(line.name);
  }
  return names.take();
}

std::vector<std::string> ProfileDocument::Keys(std::string_view section) const {
  DistinctNames keys;
  for (auto [first, last] : Bodies(section)) {
    for (size_t i = first; i < last; ++i) {
      if (lines_[i].kind == ProfileLine::kEntry) keys.add(lines_[i].name);
    }
  }
  return keys.take();
}

std::vector<std::string> ProfileDocument::SectionLines(std::string_view section) const {
  std::vector<std::string> result;
  for (auto [first, last] : Bodies(section)) {
    for (size_t i = first; i < last; ++i) {
      const ProfileLine& line = lines_[i];
      if (line.kind == ProfileLine::kEntry) result.push_back(line.hasValue ? line.name + "=" + line.value : line.name);
    }
  }
  return result;
}

void ProfileDocument::InsertLine(size_t at, ProfileLine line) {
  line.lineBreak = lineBreak_;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

size_t ProfileDocument::AppendSection(std::string_view section) {
  if (!lines_.empty() && !Trim(lines_.back().text).empty()) InsertLine(lines_.size(), ClassifyLine("", false));
  InsertLine(lines_.size(), ClassifyLine("[" + std::string(section) + "]", lines_.empty()));
  return lines_.size();
}

bool ProfileDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  auto bodies = Bodies(section);
  for (auto [first, last] : bodies) {
    for (size_t i = first; i < last; ++i) {
      ProfileLine& line = lines_[i];
      if (line.kind != ProfileLine::kEntry || !EqualsIgnoreCase(line.name, key)) continue;
      if (line.hasValue && line.value == value) return false;
      std::string lineBreak = line.lineBreak;
      line = EntryLine(line.name, value);  // keeps the key as it was spelled
      line.lineBreak = lineBreak;
      return true;
    }
  }
  size_t at;
  if (bodies.empty()) {
    at = AppendSection(section);
  } else {
    // After the section's last non-blank line, so blank lines between sections stay.
    auto [first, last] = bodies.front();
    at = last;
    while (at > first && Trim(lines_[at - 1].text).empty()) --at;
  }
  InsertLine(at, EntryLine(key, value));
  return true;
}

bool ProfileDocument::DeleteKey(std::string_view section, std::string_view key) {
  auto bodies = Bodies(section);
  bool changed = false;
  for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
    for (size_t i = it->second; i-- > it->first;) {
      if (lines_[i].kind == ProfileLine::kEntry && EqualsIgnoreCase(lines_[i].name, key)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
  }
  return changed;
}

bool ProfileDocument::DeleteSection(std::string_view section) {
  auto bodies = Bodies(section);
  for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(it->first - 1),
                 lines_.begin() + static_cast<std::ptrdiff_t>(it->second));
  }
  return !bodies.empty();
}

bool ProfileDocument::ReplaceSection(std::string_view section, const std::vector<std::string>& lines) {
  auto bodies = Bodies(section);
  size_t at;
  if (bodies.empty()) {
    at = AppendSection(section);
  } else {
    // Later sections of the same name go, so that no old key can be read through them.
    for (size_t b = bodies.size(); b-- > 1;) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(bodies[b].first - 1),
                   lines_.begin() + static_cast<std::ptrdiff_t>(bodies[b].second));
    }
    auto [first, last] = bodies.front();
    size_t end = last;
    while (end > first && Trim(lines_[end - 1].text).empty()) --end;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(first), lines_.begin() + static_cast<std::ptrdiff_t>(end));
    at = first;
  }
  for (const std::string& text : lines) InsertLine(at++, ClassifyLine(text, false));
  return true;
}

}  // namespace platform
