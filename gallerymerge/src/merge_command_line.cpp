#include "gallerymerge/merge_command_line.h"

#include <vector>

#include "gallery/gallery_text.h"

namespace gallerymerge {
namespace {

std::vector<std::string> SplitTokens(std::string_view text) {
  std::vector<std::string> tokens;
  std::string current;
  for (char c : text) {
    if (c == ',' || c == '\n' || c == '\r') {
      if (!current.empty()) tokens.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) tokens.push_back(std::move(current));
  return tokens;
}

bool CompleteName(std::string* name) {
  if (name->find('.') == std::string::npos) name->append(kDefaultExtension);
  return name->size() <= kMergeNameMax;
}

}  // namespace

bool ParseMergeCommandLine(std::string_view text, MergeCommandLine* out) {
  std::vector<std::string> tokens = SplitTokens(text);
  if (tokens.size() != 4) return false;
  MergeCommandLine parsed;
  parsed.flag = gallery::ParseGalleryNumber(tokens[0]);
  parsed.first = std::move(tokens[1]);
  parsed.second = std::move(tokens[2]);
  parsed.output = std::move(tokens[3]);
  if (!CompleteName(&parsed.first) || !CompleteName(&parsed.second) || !CompleteName(&parsed.output)) return false;
  *out = std::move(parsed);
  return true;
}

}  // namespace gallerymerge
