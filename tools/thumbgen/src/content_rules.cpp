/*
 * Checks the manifests against the limits of the programs that will use the content, before
 * anything is made from them. ContentRuleBreaches walks every item of every gallery and collects
 * one line of text per breach. CheckContentRules turns a non-empty list into a single exception,
 * so one run shows everything that must be corrected.
 */
#include "content_rules.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

namespace thumbgen {
namespace {

std::string Lower(std::string text) {
  // The lambda takes unsigned char because tolower is undefined for negative values, which plain
  // char can hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

std::vector<std::string> ContentRuleBreaches(const std::vector<GalleryManifest>& galleries) {
  std::vector<std::string> breaches;
  // Lives outside the gallery loop, so a path shared by items of two different pages is found too.
  std::map<std::string, std::string> owners;  // lower-case path -> the item using it
  for (const GalleryManifest& gallery : galleries) {
    for (const Group& group : gallery.groups) {
      for (const Item& item : group.items) {
        const std::string who = "page " + std::to_string(gallery.page) + " \"" + item.name + "\"";
        for (const std::string* text : {&item.name, &item.file, &item.icon}) {
          if (text->find('#') != std::string::npos) breaches.push_back(who + ": \"" + *text + "\" holds \"#\"");
          if (text->find('=') != std::string::npos) breaches.push_back(who + ": \"" + *text + "\" holds \"=\"");
          if (Lower(*text).find("\\usr\\") != std::string::npos) breaches.push_back(who + ": \"" + *text + "\" holds \\usr\\");
        }
        for (const std::string* path : {&item.file, &item.icon}) {
          // 51 characters pass, 52 are reported.
          if (path->size() > kMaxGalleryPath)
            breaches.push_back(who + ": \"" + *path + "\" is longer than " + std::to_string(kMaxGalleryPath) + " characters");
          // Lower-cased because Windows paths ignore case: "Maps\A.bmp" and "maps\a.bmp" are one
          // file. emplace keeps the first owner, so a third user is also reported against the
          // first. An item whose icon equals its own file is caught as well.
          auto [it, added] = owners.emplace(Lower(*path), who);
          if (!added) breaches.push_back(who + ": \"" + *path + "\" is also used by " + it->second);
        }
      }
    }
    if (gallery.page == 5) {
      // The limit covers the page as a whole, so the groups are added up: 25 items pass, 26 do
      // not.
      size_t all = 0;
      for (const Group& group : gallery.groups) all += group.items.size();
      if (all > kMaxEffectItems)
        breaches.push_back("page 5 holds " + std::to_string(all) + " items; the style table has room for " +
                           std::to_string(kMaxEffectItems));
    }
  }
  return breaches;
}

void CheckContentRules(const std::vector<GalleryManifest>& galleries) {
  const std::vector<std::string> breaches = ContentRuleBreaches(galleries);
  if (breaches.empty()) return;
  std::string message = "the content breaks its rules:";
  for (const std::string& line : breaches) message += "\n  " + line;
  throw std::runtime_error(message);
}

}  // namespace thumbgen
