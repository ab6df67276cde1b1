// Turns a parsed skin into its .cnt file, face bitmap and state-sheet bitmap.
#pragma once

#include <string>
#include <vector>

#include "skin_source.h"

namespace skinc {

// One record of the compiled skin, in file order: the children and their linked pictures.
struct SkinRecord {
  std::string name;
  const ChildSpec* child;  // the child, or the owner of a linked picture
  int owner = -1;          // linked pictures: the owner's index
  bool hasCell = false;    // has sheet cells, so the loader gives it a picture window
};

// The records the skin compiles to; throws SourceError when an owner cannot carry its linked
// picture (child 0, or a number above 99).
std::vector<SkinRecord> SkinRecords(const SkinSpec& skin);

// Writes <name>.cnt and the two bitmaps into the folder; throws SourceError on a skin that
// cannot be laid out and std::runtime_error when a file cannot be written.
void CompileSkin(const SkinSpec& skin, const std::string& outDir);
}  // namespace skinc
