// Turns a parsed skin into its .cnt file, face bitmap and state-sheet bitmap.
#pragma once

#include <string>

#include "skin_source.h"

namespace skinc {
// Writes <name>.cnt and the two bitmaps into the folder; throws SourceError on a skin that
// cannot be laid out and std::runtime_error when a file cannot be written.
void CompileSkin(const SkinSpec& skin, const std::string& outDir);
}  // namespace skinc
