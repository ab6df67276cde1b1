// A skin's manifest: what the code that loads the skin relies on (names, fixed indices, view
// sizes, room for lists, areas where other windows go), checked against the compiled records.
// Every refusal is a SourceError "manifest:line: message" naming the rule that failed.
//
// One rule per line ("# " starts a comment); names are found as the code finds them, ignoring case:
//   facemax W H                 the face is at most W x H
//   columns N                   the column count the code gives the sheet (SetColumn)
//   require NAME...             these children exist
//   order FIRST NAME...         NAME k is child FIRST + k
//   tabs NAME...                tabs two children apart, each followed by its own linked picture
//   linkedafter N               no linked picture among children 0..N
//   view NAME W H               a W x H view the code draws: no picture cell
//   caption NAME...             the code draws text on these: they need a background cell
//   ink #rrggbb NAME...         text in that colour reads on their cells (contrast 4.5)
//   bare X Y W H                no child in this rectangle (a strip that moves the window)
//   listbelow CAPTION BUTTON H [GAP [MINWIDTH]]   room for a list H high below the caption, as
//                               wide as caption left .. button right + 2
//   listabove CAPTION BUTTON H [MINWIDTH]         the same above the caption
//   at NAME X Y W H             the child's hit rectangle exactly
//   cells NAME N                a face child with N looks
//   thumb X Y W H               the sheet holds a thumb there (source: thumbcell)
//   area NAME W H               publish a place for other windows: NAME's top-left, W x H of room
//   fits SKIN AREA              this face fits in the area that SKIN published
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
