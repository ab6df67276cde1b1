// A skin's manifest: what the code that loads the skin relies on (names, fixed indices, view
// sizes, room for lists, areas where other windows go), checked against the compiled records.
// Every refusal is a SourceError "manifest:line: message" naming the rule that failed.
#pragma once

#include <string>
#include <vector>

#include "skin_compiler.h"
#include "skin_source.h"

namespace skinc {

struct ManifestRule {
  std::string keyword;
  std::vector<std::string> words;
  int line = 0;
};

struct Manifest {
  std::string origin;
  std::vector<ManifestRule> rules;
};

// An area of the skin that other windows are placed in: its top-left corner and the room there.
struct PublishedArea {
  std::string name;
  Rect rect;
};

Manifest ParseManifest(const std::string& text, const std::string& origin);

// Checks every rule; `areasDir` holds the <skin>.areas files of skins checked before, which
// the "fits" rule reads. Returns the areas this skin publishes.
std::vector<PublishedArea> CheckManifest(const Manifest& manifest, const SkinSpec& skin,
                                         const std::vector<SkinRecord>& records, const std::string& areasDir);

// <skin>.areas: one "name x y width height" line per area.
std::string AreasText(const std::vector<PublishedArea>& areas);

}  // namespace skinc
