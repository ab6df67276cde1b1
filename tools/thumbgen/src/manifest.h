// The readable sources of the ready-made content: one manifest per gallery page, the
// pictures list and the picture-frame list, all in the scene sources' line syntax.
//
//   gallery page=N name=TEXT desc=TEXT [sample=TEXT]
//   group name=TEXT desc=TEXT [kind=0|1]
//   item name=TEXT file=PATH [icon=PATH] [recipe keys ...]
//
//   picture file=PATH recipe=NAME [size=W,H] [seed=N] [colors=R,G,B;R,G,B...] [...]
//   sketch set=A..H pattern=NAME [angle=DEG] [seed=N]
//   frame model=PATH picture=PATH
//
// Paths are Windows-style and relative to the program folder. An item's icon defaults to
// "system\" + its file with the extension ".gif" (a background keeps its own), the icons of
// "scenes\" living in "system\object\".
#pragma once

#include <map>
#include <string>
#include <vector>

namespace thumbgen {

struct Keys {
  std::map<std::string, std::string> values;
  std::string where;  // "file:line" for messages

  bool Has(const std::string& key) const { return values.count(key) != 0; }
  // The value, or `fallback` when the key is missing.
  std::string Text(const std::string& key, const std::string& fallback = "") const;
  // The value as a number list of exactly `count` entries; throws with `where` otherwise.
  std::vector<double> Numbers(const std::string& key, size_t count, std::vector<double> fallback) const;
  double Number(const std::string& key, double fallback) const;
  // An integer in decimal or 0x hex.
  long Integer(const std::string& key, long fallback) const;
  [[noreturn]] void Fail(const std::string& message) const;
};

struct Item {
  std::string name, file, icon;
  Keys recipe;
};

struct Group {
  std::string name, desc;
  int kind = 0;
  std::vector<Item> items;
};

struct GalleryManifest {
  int page = 0;
  std::string name, desc, sample;
  std::vector<Group> groups;
};

struct PictureSource {
  std::string file;
  Keys recipe;
};

struct SketchSource {
  char set = 'A';
  Keys recipe;
};

struct FrameSource {
  std::string model, picture;
};

struct Pictures {
  std::vector<PictureSource> pictures;
  std::vector<SketchSource> sketches;
  std::vector<FrameSource> frames;
};

// Throws std::runtime_error naming the file and line on any fault.
GalleryManifest ReadGalleryManifest(const std::string& path);
Pictures ReadPictures(const std::string& path);

}  // namespace thumbgen
