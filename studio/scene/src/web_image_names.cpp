#include "scene/web_image_names.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

std::string Folded(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string BaseName(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::vector<std::string> WebImageFileNames(const std::vector<std::string>& paths) {
  std::map<std::string, std::string> owner;  // folded name -> folded path that has it
  std::map<std::string, std::string> given;  // folded path -> its name
  std::vector<std::string> names;
  for (const std::string& path : paths) {
    const std::string key = Folded(path);
    if (auto found = given.find(key); found != given.end()) {
      names.push_back(found->second);
      continue;
    }
    const std::string base = BaseName(path);
    const size_t dot = base.rfind('.');
    const std::string stem = dot == std::string::npos ? base : base.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : base.substr(dot);
    std::string name = base;
    for (int n = 2; owner.count(Folded(name)); ++n) name = stem + "-" + std::to_string(n) + extension;
    owner[Folded(name)] = key;
    given[key] = name;
    names.push_back(name);
  }
  return names;
}
