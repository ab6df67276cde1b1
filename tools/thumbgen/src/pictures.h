// Procedural pictures of the content: maps, the chrome reflection map, backgrounds and the
// sketch texture sets, drawn from the recipes of the manifests with seeded noise only.
#pragma once

#include <string>

#include "manifest.h"

namespace thumbgen {

// Draws the recipe and writes it to `file` (format by extension). Throws std::runtime_error.
void WritePicture(const std::string& file, const Keys& recipe);

// The four band textures System\sketch<set>0..3.bmp (band 0 densest) and the preview
// System\sketch<set>I.bmp.
void WriteSketchSet(char set, const Keys& recipe);

}  // namespace thumbgen
