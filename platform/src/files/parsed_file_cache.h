// Parses of the layer's own store files, kept while each file's bytes stay the same. File
// identity (inode, size, time stamp) is not enough: a rewrite by another process may reuse
// the inode within one time stamp tick. Callers hold their own lock around every use.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace platform {

template <typename Parsed>
class ParsedFileCache {
 public:
  // The parse of `text`, just read from `path`: the kept one when the text is unchanged.
  template <typename Parse>
  std::shared_ptr<const Parsed> get(const std::string& path, std::string text, Parse&& parse) {
    auto found = entries_.find(path);
    if (found != entries_.end() && found->second.text == text) return found->second.parsed;
    auto parsed = std::make_shared<const Parsed>(parse(std::string_view(text)));
    if (entries_.size() >= kLimit) entries_.clear();
    entries_[path] = {std::move(text), parsed};
    return parsed;
  }
  void forget(const std::string& path) { entries_.erase(path); }

 private:
  struct Entry {
    std::string text;
    std::shared_ptr<const Parsed> parsed;
  };
  static constexpr size_t kLimit = 32;
  std::map<std::string, Entry> entries_;
};

}  // namespace platform
