/*
 * Parses the line-based manifests into plain structs and offers typed access to their keys.
 * ReadLines splits each line into a directive and its Keys and hands both to a callback;
 * ReadGalleryManifest and ReadPictures differ only in the directives their callbacks accept. The
 * Keys are stored with the item as its recipe, so the code that later makes the file reads its own
 * settings from them. Because Keys also remembers its file and line, a fault found at that later
 * stage still names its place in the manifest.
 */
#include "manifest.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "source_line.h"

namespace thumbgen {

std::string Keys::Text(const std::string& key, const std::string& fallback) const {
  auto it = values.find(key);
  return it == values.end() ? fallback : it->second;
}

void Keys::Fail(const std::string& message) const { throw std::runtime_error(where + ": " + message); }

std::vector<double> Keys::Numbers(const std::string& key, size_t count, std::vector<double> fallback) const {
  // The fallback is returned without a check against `count`, so callers that index the result
  // must pass one of the right length.
  if (!Has(key)) return fallback;
  std::vector<double> numbers;
  std::stringstream parts(Text(key));
  std::string part;
  while (std::getline(parts, part, ',')) {
    char* end = nullptr;
    const double value = std::strtod(part.c_str(), &end);
    // strtod stops at the first character it cannot use, so anything left over means a bad number:
    // "12px" fails. An empty part as in "1,,2" fails too, as do "inf", "nan" and values too large
    // for a double.
    if (part.empty() || *end != '\0' || !std::isfinite(value)) Fail(key + ": \"" + part + "\" is not a number");
    numbers.push_back(value);
  }
  if (numbers.size() != count) Fail(key + " needs " + std::to_string(count) + " numbers");
  return numbers;
}

double Keys::Number(const std::string& key, double fallback) const { return Numbers(key, 1, {fallback})[0]; }

long Keys::Integer(const std::string& key, long fallback) const {
  if (!Has(key)) return fallback;
  const std::string text = Text(key);
  char* end = nullptr;
  // Base 0 lets the prefix choose: "0x10007" is read as hex and gives 65543, while a leading zero
  // means octal, so "010" gives 8.
  const long value = std::strtol(text.c_str(), &end, 0);
  if (text.empty() || *end != '\0') Fail(key + ": \"" + text + "\" is not a whole number");
  return value;
}

namespace {

// Calls `line` with the directive and keys of every non-empty line of the file.
template <typename Line>
void ReadLines(const std::string& path, Line line) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    // Counted before blank lines are skipped, so the number matches what an editor shows.
    ++number;
    const std::string where = path + ":" + std::to_string(number);
    std::vector<std::string> words;
    Keys keys;
    keys.where = where;
    try {
      words = sourceline::Words(text);
      if (words.empty()) continue;
      keys.values = sourceline::KeyValues(words, nullptr);
    } catch (const sourceline::LineError& e) {
      throw std::runtime_error(where + ": " + e.what());
    }
    // Called outside the try block: errors thrown by the callback already carry their place and
    // must not get it twice.
    line(words[0], keys);
  }
}

std::string Required(const Keys& keys, const char* key) {
  // A key that is present but empty counts as missing, so name="" is refused as well.
  if (!keys.Has(key) || keys.Text(key).empty()) keys.Fail(std::string("needs ") + key + "=");
  return keys.Text(key);
}

// "system\" + the file, the scene folder's icons living in "object".
std::string DefaultIcon(const std::string& file, bool keepExtension) {
  std::string icon = "system\\" + file;
  // More than 7 characters, so that something follows the "scenes\" prefix. "scenes\cube.scx"
  // gives "system\object\cube.gif", while "maps\wood.bmp" gives "system\maps\wood.gif".
  if (file.size() > 7 && (file.compare(0, 7, "scenes\\") == 0 || file.compare(0, 7, "Scenes\\") == 0))
    icon = "system\\object\\" + file.substr(7);
  if (keepExtension) return icon;
  const size_t dot = icon.rfind('.');
  return (dot == std::string::npos ? icon : icon.substr(0, dot)) + ".gif";
}

}  // namespace

GalleryManifest ReadGalleryManifest(const std::string& path) {
  GalleryManifest gallery;
  // The lines must come in order: gallery, then group, then item. A page of 0 stands for "no
  // gallery line yet", which works because valid pages start at 1.
  ReadLines(path, [&](const std::string& directive, const Keys& keys) {
    if (directive == "gallery") {
      gallery.page = static_cast<int>(keys.Integer("page", 0));
      // A missing page= is read as 0 and so fails here too.
      if (gallery.page < 1 || gallery.page > 8) keys.Fail("page must be 1..8");
      gallery.name = Required(keys, "name");
      gallery.desc = keys.Text("desc");
      gallery.sample = keys.Text("sample", "Text");
    } else if (directive == "group") {
      if (!gallery.page) keys.Fail("a group before the gallery line");
      Group group;
      group.name = Required(keys, "name");
      group.desc = keys.Text("desc");
      group.kind = static_cast<int>(keys.Integer("kind", 0));
      if (group.kind != 0 && group.kind != 1) keys.Fail("kind must be 0 or 1");
      gallery.groups.push_back(group);
    } else if (directive == "item") {
      if (gallery.groups.empty()) keys.Fail("an item before any group");
      Item item;
      item.name = Required(keys, "name");
      item.file = Required(keys, "file");
      // Page 7 holds the backgrounds, whose icons keep the extension of the picture.
      item.icon = keys.Text("icon", DefaultIcon(item.file, gallery.page == 7));
      item.recipe = keys;
      // Items belong to the group line most recently read, so moving a group line in the manifest
      // regroups the items after it.
      gallery.groups.back().items.push_back(item);
    } else {
      keys.Fail("unknown directive \"" + directive + "\"");
    }
  });
  // Catches a file with no directives at all; group and item lines without a gallery line have
  // already failed above.
  if (!gallery.page) throw std::runtime_error(path + ": no gallery line");
  return gallery;
}

// Unlike in a gallery, the directives here are independent and may come in any order. Each kind
// goes to its own list and keeps the order of the file.
Pictures ReadPictures(const std::string& path) {
  Pictures pictures;
  ReadLines(path, [&](const std::string& directive, const Keys& keys) {
    if (directive == "picture") {
      pictures.pictures.push_back({Required(keys, "file"), keys});
    } else if (directive == "sketch") {
      const std::string set = Required(keys, "set");
      // Capitals only: "a" and "AB" are both refused.
      if (set.size() != 1 || set[0] < 'A' || set[0] > 'H') keys.Fail("set must be one letter A..H");
      pictures.sketches.push_back({set[0], keys});
    } else if (directive == "frame") {
      pictures.frames.push_back({Required(keys, "model"), Required(keys, "picture")});
    } else {
      keys.Fail("unknown directive \"" + directive + "\"");
    }
  });
  return pictures;
}

}  // namespace thumbgen
