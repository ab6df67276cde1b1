// The index files the content ends in: the page galleries (through the gallery module) and
// the picture-frame list of the settings file.
#pragma once

#include <string>
#include <vector>

#include "manifest.h"

namespace thumbgen {

// Writes the page's gallery file below the program folder `app`. Throws on failure.
void WriteGallery(const std::string& app, const GalleryManifest& manifest);

// [FrameData] of q7l2.ini: TotalFrame, Frame%d (the icon behind a leading ".\") and
// Model%d; other sections and keys stay. Throws on failure.
void WriteFrameData(const std::vector<FrameSource>& frames, const std::vector<std::string>& icons);

}  // namespace thumbgen
